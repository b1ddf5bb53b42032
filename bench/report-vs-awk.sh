#!/usr/bin/env bash
# Whole-process figures for one file, in one run: tagmetry-report against the
# awk tag-path count (hyperfine), peak memory of each, and the reading floors.
#   bench/report-vs-awk.sh BUILD_DIR FILE [runs]
# The machine's load is printed before and after: ratios hold, times drift.
set -euo pipefail
build="$1"
file="$2"
runs="${3:-5}"
here="$(cd "$(dirname "$0")" && pwd)"
awkfile="${TAGMETRY_SHARED_DIR:-$here/../../shared}/tools/tagpaths.awk"
"$here/../scripts/install-packages.sh" bench hyperfine mawk >&2
uptime
ls -l "$file"
"$build/bin/bench_floor" "$file" 3
"$build/bin/bench_analysis" "$file" 3
hyperfine -N -w 1 -r "$runs" "$build/bin/tagmetry-report $file" "mawk -f $awkfile $file"
for cmd in "$build/bin/tagmetry-report $file" "mawk -f $awkfile $file"; do
  /usr/bin/time -f "%M kB peak, %e s, %U s user: $cmd" $cmd >/dev/null
done
uptime
