#!/usr/bin/env bash
# Records what tagmetry-report prints (standard output, standard error, exit
# status) for every sample, every fuzz corpus input and three generated files,
# under every answer policy, as text and as JSON, and for comparisons. Two
# snapshots taken before and after a change are compared with
# bench/report-snapshot-diff.sh: a change that keeps the program's behaviour
# leaves them byte-identical.
#   bench/report-snapshot.sh BUILD_DIR OUT_DIR [DATA_DIR]
# DATA_DIR holds the generated files (made once, default OUT_DIR/../snapshot-data).
# Outputs over 1 MB are kept as their SHA-256. A run whose exit status is
# already recorded is skipped, so an interrupted snapshot can be resumed;
# SNAPSHOT_REVERSE=1 goes through the inputs from the end (a second process
# filling the same folder from the other side).
set -euo pipefail
build="$(cd "$1" && pwd)"
out="$2"
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/.." && pwd)"
shared="${TAGMETRY_SHARED_DIR:-$src/../shared}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
data="${3:-$out/../snapshot-data}"
mkdir -p "$data"
data="$(cd "$data" && pwd)"
report="$build/bin/tagmetry-report"
source "$here/snapshot-lib.sh"

# Generated inputs: one above the size where the scan splits the file, one
# below it, both with faults; and the garbage file of distinct paths.
[ -s "$data/g10-faults.ged" ] || "$shared/tools/gen-gedcom" --size 10 --faults > "$data/g10-faults.ged"
[ -s "$data/g3-faults.ged" ] || "$shared/tools/gen-gedcom" --size 3 --seed 3 --faults > "$data/g3-faults.ged"
[ -s "$data/distinct-paths.ged" ] || /usr/bin/python3 "$src/bench/data/gen-distinct-paths.py" > "$data/distinct-paths.ged"

# One run: NAME then the command's arguments. Keeps out/NAME.{out,err,rc};
# outputs are measured only after a run on a large input (`big`), so most
# runs cost one process.
big=0
run() {
  local name="$1"
  shift
  [ -e "$out/$name.rc" ] && return 0
  local rc=0
  "$report" "$@" > "$out/$name.out" 2> "$out/$name.err" || rc=$?
  if [ "$big" = 1 ]; then
    keep "$out/$name.out"
    keep "$out/$name.err"
  fi
  echo "$rc" > "$out/$name.rc"
}

# Inputs named relative to the source tree so the outputs (which name the
# file) do not depend on where the tree is.
inputs=()
for f in "$shared"/gedcom/*.ged; do inputs+=("shared:$f"); done
while IFS= read -r f; do inputs+=("src:$f"); done < <(cd "$src" && find samples fuzz/corpus* -type f | LC_ALL=C sort)
for f in g10-faults.ged g3-faults.ged distinct-paths.ged; do inputs+=("data:$data/$f"); done
if [ "${SNAPSHOT_REVERSE:-0}" = 1 ]; then
  reversed=()
  for ((i = ${#inputs[@]} - 1; i >= 0; i--)); do reversed+=("${inputs[i]}"); done
  inputs=("${reversed[@]}")
fi

cd "$src"
count=0
for entry in "${inputs[@]}"; do
  kind="${entry%%:*}"
  path="${entry#*:}"
  case "$kind" in
    src) arg="$path"; name="${path//\//_}" ;;
    *) arg="$path"; name="$kind-${path##*/}" ;;
  esac
  big=0
  [ -z "$(find "$arg" -size +20k)" ] || big=1
  for gap in omit abort; do
    for dup in report ignore; do
      run "$name.$gap.$dup.text" --on-gap "$gap" --on-duplicate "$dup" "$arg"
      run "$name.$gap.$dup.json" --json --on-gap "$gap" --on-duplicate "$dup" "$arg"
      count=$((count + 2))
    done
  done
  run "$name.strict.text" --strict "$arg"
  run "$name.compare.json" --compare --json samples/sample.ged "$arg"
  count=$((count + 2))
done

# Comparisons of real files with each other, as text and JSON.
big=1
prev=""
for f in "$shared"/gedcom/*.ged samples/compare/family-reexported.ged; do
  [ -n "$prev" ] || { prev="$f"; continue; }
  name="compare-${prev##*/}-${f##*/}"
  run "$name.text" --compare --all "$prev" "$f"
  run "$name.json" --compare --json "$prev" "$f"
  count=$((count + 2))
  prev="$f"
done
run "compare-samples.text" --compare samples/compare/family.ged samples/compare/family-reexported.ged
run "compare-generated.json" --compare --json "$data/g3-faults.ged" "$data/g10-faults.ged" "$data/g3-faults.ged"
count=$((count + 2))
echo "$count runs recorded in $out"
