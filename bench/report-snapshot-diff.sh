#!/usr/bin/env bash
# Compares two snapshots made by bench/report-snapshot.sh; exits 0 when every
# recorded output is byte-identical, else names the ones that differ.
#   bench/report-snapshot-diff.sh OLD_DIR NEW_DIR
set -euo pipefail
old="$1"
new="$2"
same=0
differ=0
while IFS= read -r f; do
  if cmp -s "$old/$f" "$new/$f"; then
    same=$((same + 1))
  else
    differ=$((differ + 1))
    echo "differs: $f"
  fi
done < <(cd "$old" && ls | LC_ALL=C sort)
while IFS= read -r f; do
  [ -e "$old/$f" ] || { differ=$((differ + 1)); echo "only in $new: $f"; }
done < <(cd "$new" && ls | LC_ALL=C sort)
echo "$same outputs identical, $differ differ"
[ "$differ" -eq 0 ]
