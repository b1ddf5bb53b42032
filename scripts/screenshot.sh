#!/usr/bin/env bash
# Renders the real window on X (under Xvfb) after analysing a sample file and
# saves it for the README:  scripts/screenshot.sh [BUILD_DIR] [FILE.ged] [TAB]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ged=${2:-samples/sample.ged}
tab=${3:-INDI}
out=docs/screenshots/main-window.png
ninja -C "$build" tagmetry_screenshot >/dev/null
mkdir -p docs/screenshots
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/bin/tagmetry_screenshot" "$ged" "$out" "$tab" 2
echo "wrote $out"
