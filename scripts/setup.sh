#!/usr/bin/env bash
# Installs the Debian 12 packages Tagmetry needs to build and run. What only
# the tests need comes with scripts/test.sh. Idempotent: does nothing (not
# even `apt-get update`) when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-documentation-tools libqt6sql6-sqlite
  libgtest-dev libbenchmark-dev
  libxlsxwriter-dev libgsf-1-dev libicu-dev
  fonts-dejavu-core
)
scripts/install-packages.sh setup "${PACKAGES[@]}"
