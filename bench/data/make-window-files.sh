#!/usr/bin/env bash
# Writes the files the window's responsiveness is measured on into DIR:
#   types.ged   4,077 record types (2.6 MB)
#   onetab.ged  one record type of about 1.08 million rows (14 MB)
#   paths.ged   garbage of about 2 million distinct tag paths (26 MB)
#   big.ged     a 400 MB generated file (only with GEN_GEDCOM set to the
#               generator, run as: $GEN_GEDCOM --size 400)
# then: bench_responsiveness DIR/FILE.ged (and bench_cancel_polls DIR/FILE.ged).
# Usage: make-window-files.sh DIR
set -euo pipefail
dir=$1
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$dir"
python3 "$here/gen-record-types.py" > "$dir/types.ged"
python3 "$here/gen-distinct-paths.py" --lines 1100000 --one-type INDI > "$dir/onetab.ged"
python3 "$here/gen-distinct-paths.py" > "$dir/paths.ged"
if [ -n "${GEN_GEDCOM:-}" ]; then "$GEN_GEDCOM" --size 400 > "$dir/big.ged"; fi
