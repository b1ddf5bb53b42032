#!/usr/bin/env bash
# Renders the real window on X (under Xvfb) after analysing a sample file and
# saves three pictures for the README: the statistics of one tab, the data
# viewer on one of its rows, and the conformance columns of an odd export; and the Compare window on two sample files, on a
# record type's tab and on its Records tab.
#   scripts/screenshot.sh [BUILD_DIR] [FILE.ged] [TAB] [ROW]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ged=${2:-samples/sample.ged}
tab=${3:-INDI}
row=${4:-2}
scripts/install-packages.sh screenshot xvfb xauth
ninja -C "$build" tagmetry_screenshot tagmetry_compare_screenshot >/dev/null
mkdir -p docs/screenshots
shoot() {
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/bin/tagmetry_screenshot" "$ged" "$@"
  echo "wrote $1"
}
shoot docs/screenshots/main-window.png "$tab" "$row"
shoot docs/screenshots/data-view.png "$tab" "$row" view
# The Allowed and Status columns on an export with extensions, misplaced and
# undefined tags and values of the wrong form; the row of a doubled date chosen.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/bin/tagmetry_screenshot" samples/export.ged docs/screenshots/conformance.png INDI 3
echo "wrote docs/screenshots/conformance.png"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/bin/tagmetry_compare_screenshot" samples/compare/family.ged samples/compare/family-reexported.ged \
  docs/screenshots/compare-window.png INDI
echo "wrote docs/screenshots/compare-window.png"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/bin/tagmetry_compare_screenshot" samples/compare/family.ged samples/compare/family-reexported.ged \
  docs/screenshots/compare-records.png Records
echo "wrote docs/screenshots/compare-records.png"
