#!/usr/bin/env python3
"""Writes a copy of a GEDCOM file with every record label renumbered.

Each label's letters stay and its number is replaced by a shuffled one,
zero-padded to four digits or more ("I1" -> "I0734"); every link to a label is
rewritten to match, so the copy says what the original says. Records keep
their order.
    renumber-labels.py IN.ged OUT.ged [SEED]
"""
import random
import re
import sys

LINE = re.compile(rb"^(\s*\d+\s+)@([^@]+)@(.*)$", re.S)
LINK = re.compile(rb"^(\s*\d+\s+(?:@[^@]+@\s+)?\S+\s+)@([^@#][^@]*)@(\s*)$", re.S)
LABEL = re.compile(rb"^([^\d]*)(\d+)(.*)$", re.S)


def main():
    source, target = sys.argv[1], sys.argv[2]
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with open(source, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    labels = []
    for line in lines:
        m = LINE.match(line)
        if m and m.group(1).strip() == b"0":
            labels.append(m.group(2))
    groups = {}
    for label in labels:
        m = LABEL.match(label)
        key = (m.group(1), m.group(3)) if m else (label, b"")
        groups.setdefault(key, []).append(label)
    renamed = {}
    for (prefix, suffix), members in groups.items():
        numbers = list(range(1, len(members) + 1))
        rng.shuffle(numbers)
        width = max(4, len(str(len(members))))
        for label, n in zip(members, numbers):
            renamed[label] = prefix + str(n).zfill(width).encode() + suffix
    with open(target, "wb") as out:
        for line in lines:
            m = LINE.match(line)
            if m and m.group(1).strip() == b"0" and m.group(2) in renamed:
                line = m.group(1) + b"@" + renamed[m.group(2)] + b"@" + m.group(3)
            else:
                m = LINK.match(line)
                if m and m.group(2) in renamed:
                    line = m.group(1) + b"@" + renamed[m.group(2)] + b"@" + m.group(3)
            out.write(line)


if __name__ == "__main__":
    main()
