#!/usr/bin/env python3
"""Writes a GEDCOM file with many record types, each a few records of a few
lines: the case of a tab strip with thousands of tabs.

    gen-record-types.py [--types N] [--records R] [--seed S] > FILE

Default: 4,077 record types of 7 records each (about 2.6 MB).
"""
import argparse
import random
import sys

LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--types", type=int, default=4077)
    ap.add_argument("--records", type=int, default=7)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    names = set()
    while len(names) < args.types:
        names.add("_" + "".join(rnd.choice(LETTERS) for _ in range(rnd.randint(4, 9))))
    out = ["0 HEAD\n", "1 CHAR UTF-8\n", "1 GEDC\n", "2 VERS 5.5.1\n"]
    label = 0
    for name in sorted(names):
        for _ in range(args.records):
            label += 1
            out.append(f"0 @X{label}@ {name}\n")
            out.append(f"1 NAME Item {label}\n")
            out.append(f"1 DATE {rnd.randint(1, 28)} JAN {rnd.randint(1700, 2000)}\n")
            out.append("1 NOTE some text\n2 CONT more text\n")
    out.append("0 TRLR\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
