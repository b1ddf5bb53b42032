#!/usr/bin/env bash
# Each real file against a copy of itself with its labels handed round
# among the records of each type (so most labels name another record now)
# and its records in reverse order: every record must pair, and with one that
# reads as it does once links are read through the pairing.
# Skipped (77) where no real file is found or python3 is missing.
#   relabelled_copies.sh TAGMETRY_REPORT FOLDER...
# The folders' .ged files, a name once: the carried copy first.
set -euo pipefail
report="$1"
shift
command -v python3 >/dev/null || { echo "python3 is not installed"; exit 77; }
files=()
declare -A seen
for dir in "$@"; do
  for f in "$dir"/*.ged; do
    [ -f "$f" ] || continue
    [ -z "${seen[$(basename "$f")]:-}" ] || continue
    seen[$(basename "$f")]=1
    files+=("$f")
  done
done
[ ${#files[@]} -gt 0 ] || { echo "no real files found"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
checked=0
failed=0
for in in "${files[@]}"; do
  name="$(basename "$in" .ged)"
  python3 - "$in" "$work/$name.ged" <<'PY' || continue
import random, re, sys
source, target = sys.argv[1:]
data = open(source, "rb").read()
if data[:2] in (b"\xff\xfe", b"\xfe\xff") or b"0 HEAD" not in data[:200]:
    sys.exit(1)  # not a GEDCOM file this check reads
lines = data.splitlines(keepends=True)
head = re.compile(rb"^\s*0\s+@([^@#][^@]*)@\s+(\S+)")
records, labels = [], {}
for line in lines:
    if re.match(rb"^\s*0\s", line):
        records.append([])
        m = head.match(line)
        if m:
            labels.setdefault(m.group(2).upper(), []).append(m.group(1))
    if records:
        records[-1].append(line)
if any(len(set(v)) != len(v) for v in labels.values()):
    sys.exit(1)  # duplicate labels: which record a link names is not known
rng = random.Random(7)
to = {}
for kind, ls in labels.items():
    shuffled = ls[:]
    rng.shuffle(shuffled)
    to.update(zip(ls, shuffled))
link = re.compile(rb"@([^@#][^@]*)@")
def relabel(line):
    return link.sub(lambda m: b"@" + to.get(m.group(1), m.group(1)) + b"@", line)
first, last = records[0], records[-1]
middle = records[1:-1] if len(records) > 2 else []
middle.reverse()
with open(target, "wb") as f:
    for r in [first] + middle + [last]:
        for line in r:
            f.write(relabel(line))
PY
  status=0
  "$report" --json --compare "$in" "$work/$name.ged" >"$work/$name.json" 2>"$work/$name.err" || status=$?
  [ "$status" -le 1 ] || { echo "$name: exit status $status"; cat "$work/$name.err"; exit 1; }
  if python3 - "$name" "$work/$name.json" "$in" "$work/$name.ged" <<'PY'
import json, re, sys
name, cmp_path, source, copy = sys.argv[1:]
d = json.load(open(cmp_path, encoding="utf-8", errors="replace"))

def records(path):
    """Each labelled record's lines, its own label left out."""
    out, label = {}, None
    for line in open(path, encoding="latin-1"):
        if re.match(r"\s*0\s", line):
            m = re.match(r"\s*0\s+@([^@]+)@\s+(.*)", line)
            label = m.group(1) if m else None
            if label:
                out[label] = [m.group(2).rstrip()]
        elif label:
            out[label].append(line.strip())
    return out

bad = []
partner = {}
for kind, m in d["records"][0].items():
    if (m["gone"], m["new"], m["ambiguous"]) != (0, 0, 0) or m["matched"] != m["records"]:
        bad.append("%s: %d of %d paired, %d gone, %d new, %d ambiguous" %
                   (kind, m["matched"], m["records"], m["gone"], m["new"], m["ambiguous"]))
    partner.update((a, b) for a, b in m["pairs"])
# A pairing is right when each record, its links read through the pairing,
# has its partner's lines: records nothing tells apart may pair either way,
# since the copy reads the same through either (twin children then stand in
# another order in their family).
a, b = records(source), records(copy)
link = re.compile(r"@([^@#][^@]*)@")
for label, lines in a.items():
    other = partner.get(label, label)
    seen = [link.sub(lambda m: "@" + partner.get(m.group(1), m.group(1)) + "@", l) for l in lines]
    if sorted(b.get(other, [])) != sorted(seen):
        bad.append("%s paired with %s, which reads otherwise" % (label, other))
if bad:
    print(name + ":\n  " + "\n  ".join(bad[:20]))
    sys.exit(1)
PY
  then checked=$((checked + 1)); else failed=$((failed + 1)); fi
done
[ "$failed" -eq 0 ] || exit 1
[ "$checked" -gt 0 ] || { echo "no real file could be relabelled"; exit 77; }
echo "$checked relabelled copies paired record for record"
