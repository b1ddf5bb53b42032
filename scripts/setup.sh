#!/usr/bin/env bash
# Installs the Debian 12 packages Tagmetry builds and tests with. Idempotent:
# does nothing (not even `apt-get update`) when everything is already there.
set -euo pipefail

PACKAGES=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-documentation-tools libqt6sql6-sqlite
  libgtest-dev libbenchmark-dev
  libxlsxwriter-dev libgsf-1-dev libgsf-bin libicu-dev
  xvfb xauth fonts-dejavu-core openbox xdotool x11-utils
  clang libclang-rt-14-dev
  python3 python3-openpyxl python3-xlrd python3-odf
  libreoffice-calc-nogui
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
