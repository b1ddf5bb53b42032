#!/usr/bin/env bash
# Records what `tagmetry-report --compare` prints (standard output, standard
# error, exit status), as text and as JSON, for real files against each other,
# round trips through another program, every sample and fuzz input against the
# sample, values longer than the scan keeps, a renumbered copy and a generated
# pair. Two snapshots taken before and after a change to the comparison are
# compared with `diff -r`: a change that keeps its behaviour leaves them
# byte-identical.
#   bench/compare/compare-snapshot.sh BUILD_DIR OUT_DIR DATA_DIR
# DATA_DIR holds the inputs made once: g1.ged and g2.ged (gen-gedcom --size 100
# --seed 1 and 2), g1-renum.ged (renumber-labels.py g1.ged), and any NAME.ged
# with its round trip NAME-gramps.ged. Outputs over 1 MB are kept as their
# SHA-256.
set -euo pipefail
build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
data="$(cd "$3" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../.." && pwd)"
shared="${TAGMETRY_SHARED_DIR:-$src/../shared}"
report="$build/bin/tagmetry-report"
source "$here/../snapshot-lib.sh"

# Values of several megabytes, joined from CONC lines: longer than the scan keeps.
long="$data/long-values.ged"
if [ ! -s "$long" ]; then
  /usr/bin/python3 - "$long" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Long/\n1 NOTE ")
    for i in range(40000):
        f.write("word%d Caf\u00e9  %s\n2 CONC " % (i, "x" * 60))
    f.write("end\n1 BIRT\n2 DATE 1 JAN 1900\n0 @N1@ NOTE ")
    for i in range(30000):
        f.write("Note text %d %s\n1 CONT " % (i, "y" * 50))
    f.write("end\n0 TRLR\n")
PY
  sed -e 's/word39999/WORD39999/' -e 's/Anna/ANNA/' "$long" > "$data/long-values-2.ged"
fi

# NAME then the files compared: text (all rows) and JSON.
count=0
run() {
  local name="$1"
  shift
  local rc=0
  "$report" --compare --all "$@" > "$out/$name.text.out" 2> "$out/$name.text.err" || rc=$?
  echo "$rc" > "$out/$name.text.rc"
  rc=0
  "$report" --compare --json "$@" > "$out/$name.json.out" 2> "$out/$name.json.err" || rc=$?
  echo "$rc" > "$out/$name.json.rc"
  local kept
  for kept in "$out/$name".*.out "$out/$name".*.err; do keep "$kept"; done
  count=$((count + 2))
}

cd "$src"
prev=""
for f in "$shared"/gedcom/*.ged; do
  [ -n "$prev" ] && run "pair-${prev##*/}-${f##*/}" "$prev" "$f"
  prev="$f"
done
run triple-royal-tgc "$shared/gedcom/royal92.ged" "$shared/gedcom/tgc55clf.ged" "$shared/gedcom/tgc55c.ged"
run triple-pres-utf16 "$shared/gedcom/pres2020.ged" "$shared/gedcom/willis16le.ged" "$shared/gedcom/willis.ged"
run triple-irish-uspres "$shared/gedcom/irishkings.ged" "$shared/gedcom/uspres_ibmpc.ged" "$shared/gedcom/sinotibetan.ged"
for f in "$data"/*-gramps.ged; do
  name="${f##*/}"
  name="${name%-gramps.ged}"
  original="$shared/gedcom/$name.ged"
  [ -e "$original" ] || continue
  run "roundtrip-$name" "$original" "$f"
  run "roundtrip-$name-back" "$f" "$original"
done
while IFS= read -r f; do
  run "sample-${f//\//_}" samples/sample.ged "$f"
done < <(find samples fuzz/corpus* -type f | LC_ALL=C sort)
run long-values "$long" "$data/long-values-2.ged"
run generated "$data/g1.ged" "$data/g2.ged"
run renumbered "$data/g1.ged" "$data/g1-renum.ged"
echo "$count runs recorded in $out"
