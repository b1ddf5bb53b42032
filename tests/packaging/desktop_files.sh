#!/usr/bin/env bash
# The files a desktop reads, checked by the desktop's own tools:
#   desktop_files.sh entry FILE.desktop | metainfo FILE.xml | mime FILE.xml
# Exit 77 (skipped) when the tool is not installed.
set -euo pipefail
mode=$1 file=$2
need() {
  command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed"; exit 77; }
}
case $mode in
  entry)
    need desktop-file-validate
    # Hints too: a clean entry shows nothing.
    text=$(desktop-file-validate "$file" 2>&1) || { echo "$text"; exit 1; }
    [[ -z $text ]] || { echo "$text"; exit 1; }
    ;;
  metainfo)
    need appstreamcli
    appstreamcli validate --no-net "$file"
    ;;
  mime)
    need update-mime-database
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/mime/packages"
    cp "$file" "$scratch/mime/packages/tagmetry.xml"
    update-mime-database "$scratch/mime" 2>/dev/null
    # Matched in any letter case: no ":cs" flag after the pattern.
    for glob in '*.ged' '*.gedcom'; do
      grep -qxF "50:application/x-gedcom:$glob" "$scratch/mime/globs2" ||
        { echo "no glob $glob:"; cat "$scratch/mime/globs2"; exit 1; }
    done
    grep -q '^application/x-gedcom$' "$scratch/mime/types" || { echo "no type"; exit 1; }
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
echo "ok: $mode $file"
