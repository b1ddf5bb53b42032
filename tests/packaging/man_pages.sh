#!/usr/bin/env bash
# A manual page renders without warnings and names every option the program's
# --help names:  man_pages.sh PAGE.1 PROGRAM
set -euo pipefail
page=$1 program=$2
command -v man >/dev/null || { echo "SKIP: man is not installed"; exit 77; }

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || { echo "$page: $warnings"; exit 1; }
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
  grep -qx "$section" <<<"$text" || { echo "$page: no section $section"; exit 1; }
done

missing=()
for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  # As the heading of its own paragraph, not only mentioned in passing.
  grep -qE -- "^ {7}$option( |,|\$)" <<<"$text" || missing+=("$option")
done
if ((${#missing[@]})); then
  echo "$page does not describe: ${missing[*]} (give each a .TP block in packaging/man/$(basename "$page").in)"
  exit 1
fi
echo "ok: $page"
