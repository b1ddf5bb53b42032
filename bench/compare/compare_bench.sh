#!/usr/bin/env bash
# A comparison of two files against the analysis of one, as whole processes
# in one hyperfine run (with the awk tag-path count as the yardstick), then the
# peak memory of each (-i: a comparison that finds differences exits 1). The
# machine is shared: read the ratios, not the times.
#   bench/compare/compare_bench.sh BUILD_DIR FIRST.ged SECOND.ged [RUNS]
# Files for it: gen-gedcom --size 100 --seed 1 (and --seed 2), outside the tree.
set -euo pipefail
build="${1:?build folder}"
first="${2:?first GEDCOM file}"
second="${3:?second GEDCOM file}"
runs="${4:-5}"
report="$build/bin/tagmetry-report"
shared="${TAGMETRY_SHARED_DIR:-$(cd "$(dirname "$0")/../../.." && pwd)/shared}"

hyperfine -N -i --warmup 1 --runs "$runs" --output=null \
  -n "awk tag paths (first)" "mawk -f $shared/tools/tagpaths.awk $first" \
  -n "analyse first" "$report $first" \
  -n "analyse second" "$report $second" \
  -n "compare first with second" "$report --compare $first $second"

peak() { (/usr/bin/time -f %M "$@" 2>&1 >/dev/null || true) | tail -1; }
a=$(peak "$report" "$first")
b=$(peak "$report" "$second")
c=$(peak "$report" --compare "$first" "$second")
echo "peak memory (KB): analyse first $a, analyse second $b, sum $((a + b)), compare $c"
