#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tagmetry. Without a display the
# command-line report runs on the sample file instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -x build/bin/tagmetry ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/bin/tagmetry "$@"
fi
echo "No display found: running the command-line report on samples/sample.ged instead." >&2
exec build/bin/tagmetry-report samples/sample.ged
