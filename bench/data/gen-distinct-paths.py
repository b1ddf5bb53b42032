#!/usr/bin/env python3
"""Writes a garbage GEDCOM-like text in which nearly every line opens a new tag
path: the worst case for the per-entry memory and the key tables.

    gen-distinct-paths.py [--lines N] [--seed S] [--one-type TAG] > FILE

Default: 2,000,000 lines (about 26 MB, about 2 million distinct tag paths,
spread over some 40,000 record types). --one-type gives every record the same
tag, so that one record type holds nearly every path: the window's largest tab
(--lines 1100000 --one-type INDI: about 1.08 million rows in one tab).
"""
import argparse
import random
import sys

LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lines", type=int, default=2_000_000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--one-type", default="")
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    out = []
    level = 0
    for n in range(args.lines):
        # Mostly deeper or sideways, now and then a new record; levels 0..5.
        r = rnd.random()
        if n == 0 or r < 0.02:
            level = 0
        elif r < 0.55 and level < 5:
            level += 1
        elif level > 1 and r < 0.75:
            level -= 1
        level = max(level, 1) if n and r >= 0.02 else level
        tag = "".join(rnd.choice(LETTERS) for _ in range(rnd.randint(7, 12)))
        if level == 0:
            out.append(f"0 @I{n}@ {args.one_type or tag}\n")
        elif rnd.random() < 0.2:
            out.append(f"{level} {tag} x\n")
        else:
            out.append(f"{level} {tag}\n")
        if len(out) >= 65536:
            sys.stdout.write("".join(out))
            out.clear()
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
