# Sourced by the snapshot scripts (bench/report-snapshot.sh,
# bench/compare/compare-snapshot.sh).

# Replaces an output over 1 MB by its SHA-256 and size: a snapshot stays small
# and two of them still compare byte for byte.
keep() {
  local f="$1" size
  size=$(stat -c %s "$f")
  if [ "$size" -gt 1000000 ]; then
    echo "sha256 $(sha256sum < "$f" | cut -d' ' -f1) bytes $size" > "$f.tmp"
    mv "$f.tmp" "$f"
  fi
}
