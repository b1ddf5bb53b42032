#!/usr/bin/env bash
# A real round trip: a real file imported into Gramps and exported again,
# then compared. Every entry's counts are held to the awk tag-path count of
# each file, every relabelled person to the names in both files, each named
# example and each differing person's values to the records that hold them,
# and the summary to what Gramps is known to do to this file. Skipped (77)
# where Gramps or mawk is not installed.
#   gramps_roundtrip.sh TAGMETRY_REPORT GEDCOM_FILE TAGPATHS_AWK
set -euo pipefail
report="$1"
in="$2"
tagpaths="$3"
for tool in gramps mawk python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A scratch home keeps Gramps' database out of the way; no display is needed.
if ! env -u DISPLAY HOME="$work/home" timeout 600 gramps -y -q -i "$in" -e "$work/back.ged" >"$work/gramps.log" 2>&1; then
  cat "$work/gramps.log"
  exit 1
fi
mawk -f "$tagpaths" "$in" >"$work/a.counts"
mawk -f "$tagpaths" "$work/back.ged" >"$work/b.counts"
status=0
"$report" --json --compare "$in" "$work/back.ged" >"$work/cmp.json" || status=$?
[ "$status" -eq 1 ] || { echo "exit status $status, not 1 (files differ)"; exit 1; }

python3 - "$work/cmp.json" "$work/a.counts" "$work/b.counts" "$in" "$work/back.ged" <<'PY'
import json, re, sys
cmp_path, a_counts, b_counts, a_ged, b_ged = sys.argv[1:]
d = json.load(open(cmp_path, encoding="utf-8"))

def counts(path):
    out = {}
    for line in open(path, encoding="utf-8"):
        key, n = line.rstrip("\n").rsplit("\t", 1)
        out[key] = int(n)
    return out

# Every entry counted as the awk count counts it, in both files.
for side, awk in enumerate((counts(a_counts), counts(b_counts))):
    seen = set()
    for e in d["entries"]:
        f = e["files"][side]
        if f["present"]:
            assert awk.get(e["path"]) == f["count"], (side, e["path"], f["count"], awk.get(e["path"]))
            seen.add(e["path"])
    assert seen == set(awk), (side, set(awk) ^ seen)

# Gone and new as the counts say.
awk_a, awk_b = counts(a_counts), counts(b_counts)
for e in d["entries"]:
    s = e["files"][1]["status"]
    if s == "gone":
        assert e["path"] in awk_a and e["path"] not in awk_b, e["path"]
    if s == "new":
        assert e["path"] in awk_b and e["path"] not in awk_a, e["path"]

def names(path, charset):
    """Each person's NAME by label, letters and digits only, case-folded."""
    out, label = {}, None
    for raw in open(path, encoding=charset, errors="replace"):
        parts = raw.rstrip("\r\n").split(" ", 2)
        if parts[0] == "0":
            label = parts[1].strip("@") if len(parts) > 2 and parts[2].startswith("INDI") else None
        elif parts[0] == "1" and label and len(parts) > 2 and parts[1] == "NAME" and label not in out:
            out[label] = re.sub(r"[\W_]", "", parts[2]).casefold()
    return out

# Every record of both files is counted once, paired or not.
for kind, m in d["records"][0].items():
    assert m["matched"] + m["gone"] + m["ambiguous"] == m["records"], (kind, m)
    assert m["matched"] + m["new"] + m["ambiguous"] == m["otherRecords"], (kind, m)
    if kind in ("INDI", "FAM"):
        assert (m["records"], m["otherRecords"]) == (awk_a[kind], awk_b[kind]), (kind, m)

# Every person is still there, and each relabelled pair is the same person.
# The reference is ANSEL: its plain letters read the same as Latin-1.
indi = d["records"][0]["INDI"]
people = awk_a["INDI"]
assert awk_b["INDI"] == people and indi["matched"] == people, (indi["matched"], people)
assert (indi["gone"], indi["new"], indi["ambiguous"]) == (0, 0, 0), indi
old, new = names(a_ged, "latin-1"), names(b_ged, "utf-8")
ascii_old = {k: v for k, v in old.items() if v.isascii()}
assert len(indi["pairs"]) == indi["relabelled"] > 900, indi["relabelled"]
for a, b in indi["pairs"]:
    if a in ascii_old:
        assert ascii_old[a] == new[b], (a, b, ascii_old[a], new[b])

# What Gramps does to this file, said in the summary.
summary = d["files"][1]["summary"]
for line in ("Moved: FAM.DIV with a value to FAM.DIV.TYPE (83 of 83 values)",
             "Character set: ANSEL -> UTF-8"):
    assert line in summary, (line, summary)
assert any(l.startswith("Values spacing: ") for l in summary), summary
birth = {e["path"]: e for e in d["entries"]}["INDI.BIRT.DATE,V"]["files"][1]["values"]
assert birth["spacing"] > 1000 and birth["gone"] == 0 and birth["new"] == 0, birth
assert any("@#DJULIAN@" in x["to"] for x in birth["changedFirst"]), birth["changedFirst"]
# The divorces moved, so no family counts as having lost something.
assert d["records"][0]["FAM"]["lost"] == 0 and d["records"][0]["FAM"]["changed"] == 83, d["records"][0]["FAM"]

def records(path, charset):
    """Each record's lines by label: (tags from the record's own, value with its CONT and CONC)."""
    out, label, tags, lines = {}, None, [], None
    for raw in open(path, encoding=charset, errors="replace"):
        parts = raw.rstrip("\r\n").split(" ", 2)
        if not parts[0].isdigit():
            continue
        level = int(parts[0])
        if level == 0:
            label = parts[1].strip("@") if len(parts) > 2 and parts[1].startswith("@") else None
            tags, lines = [parts[2].split(" ")[0] if label else parts[1]], None
            if label:
                lines = out.setdefault(label, [])
            continue
        if lines is None or len(parts) < 2:
            continue
        tag, value = parts[1], parts[2] if len(parts) > 2 else ""
        if tag in ("CONT", "CONC") and lines:
            t, v = lines[-1]
            lines[-1] = (t, v + ("\n" if tag == "CONT" else "") + value)
            continue
        tags = tags[:level] + [tag]
        lines.append((".".join(tags), value))
    return out

def shown_name(lines):
    """The record's first NAME as examples show it: letters and digits only, case-folded."""
    for tags, value in lines:
        if tags.count(".") == 1 and tags.endswith(".NAME"):
            return re.sub(r"[\W_]", "", value).casefold()
    return ""

# Every example names the record that holds the value, with that record's
# name: the old value in the first file's record, the new in its partner.
old_records, new_records = records(a_ged, "latin-1"), records(b_ged, "utf-8")
partner = dict(indi["pairs"])
for kind in d["records"][0].values():
    partner.update(dict(kind.get("pairs", [])))
checked = 0
for e in d["entries"]:
    v = e["files"][1].get("values")
    if not v:
        continue
    tags = e["path"].rsplit(",", 1)[0]
    for key, side in (("spacingFirst", 0), ("caseFirst", 0), ("changedFirst", 0), ("goneFirst", 0), ("newFirst", 1)):
        for x in v.get(key, []):
            if not x["record"]:
                continue
            held = x.get("value", x.get("from")) if side == 0 else x["value"]
            if not held.isascii() or "\u00ab" in held:
                continue
            recs = old_records if side == 0 else new_records
            lines = recs.get(x["record"], [])
            assert (tags, held) in lines, (e["path"], key, x)
            assert re.sub(r"[\W_]", "", x["name"]).casefold() == shown_name(lines), (e["path"], key, x)
            if "to" in x and x["to"].isascii():
                other = new_records.get(partner.get(x["record"], x["record"]), [])
                assert (tags, x["to"]) in other, (e["path"], key, x, "partner")
            checked += 1

def alike(text):
    """A value with letter case and white space aside."""
    return re.sub(r"\s", "", text).casefold()

# A person's value gone is at no line of that path of the person it paired
# with (every person pairs here), a new one at none of the reference's.
back = {new: old for old, new in partner.items()}
for e in d["entries"]:
    v = e["files"][1].get("values")
    if not v or not e["path"].startswith("INDI.") or e["path"].endswith(",L"):
        continue
    tags = e["path"].rsplit(",", 1)[0]
    for key, theirs, pairs in (("goneFirst", new_records, partner), ("newFirst", old_records, back)):
        for x in v.get(key, []):
            held = x.get("value", x.get("from") or x.get("to"))
            other = theirs.get(pairs.get(x["record"], x["record"]), [])
            assert all(t != tags or alike(w) != alike(held) for t, w in other), (e["path"], key, x)

# Every person listed as differing is named as its record names it, each
# row's old value stands in the person, the new one in its partner.
for x in indi["differing"]:
    if not (x["label"] and x["to"]) or not x["name"].isascii():
        continue
    mine, theirs = old_records.get(x["label"], []), new_records.get(x["to"], [])
    assert re.sub(r"[\W_]", "", x["name"]).casefold() == shown_name(mine), x
    for row in x["rows"]:
        tags = row["path"].rsplit(",", 1)[0]
        if row["path"].endswith(",L"):
            continue
        for text, lines in ((row.get("from"), mine), (row.get("to"), theirs)):
            if text and text.isascii() and "\u00ab" not in text:
                assert (tags, text) in lines, (x["label"], x["to"], row)
        checked += 1
assert checked > 20, checked
print("round trip through Gramps: %d entries, %d people, %d relabelled, %d examples and differing values" % (len(d["entries"]), people, indi["relabelled"], checked))
PY
