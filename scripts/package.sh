#!/usr/bin/env bash
# Builds the Debian package tagmetry_VERSION_ARCH.deb into the current folder:
# the window, the command-line report, the help, manual pages, completion and
# desktop files, with its dependencies found by dpkg-shlibdeps. Reuses the
# release build in build/, building only what the package holds.
#   scripts/package.sh
#   apt install ./tagmetry_*.deb
set -euo pipefail
out="$PWD"
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/install-packages.sh package dpkg-dev file

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target tagmetry tagmetry-report tagmetry_packaging_files
rm -f build/package/tagmetry_*.deb
(cd build && cpack -G DEB)
deb=$(ls build/package/tagmetry_*.deb)
cp "$deb" "$out/"
echo "wrote $out/$(basename "$deb")"
