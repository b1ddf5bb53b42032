#!/usr/bin/env bash
# Builds and runs every test: the release build (core, report, export and the
# window, headless), then the core unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Installs first what building needs
# (scripts/setup.sh) and what only the tests need: a virtual display and a
# window manager for the window's end-to-end test, clang, the spreadsheet
# readers that check the written workbooks, a genealogy program for a real
# round trip to compare, and the tools that check the Debian package and the
# files it installs. Last, the fuzz targets are built with clang and run over
# their corpora, so code clang rejects cannot slip in unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"

scripts/setup.sh
TEST_PACKAGES=(
  xvfb xauth openbox xdotool x11-utils
  clang libclang-rt-14-dev
  libgsf-bin python3 python3-openpyxl python3-xlrd python3-odf
  libreoffice-calc-nogui
  gramps mawk
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info man-db
)
scripts/install-packages.sh test "${TEST_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAGMETRY_SANITIZE=address,undefined \
  -DTAGMETRY_GUI=OFF -DTAGMETRY_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The fuzz targets: built alone (clang only), each input of its corpus
# replayed; TAGMETRY_FUZZ_SECONDS=N adds a bounded run of N seconds each from
# a scratch copy of the corpus.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTAGMETRY_FUZZ=ON -DTAGMETRY_GUI=OFF -DTAGMETRY_BENCH=OFF >/dev/null
# Off unless asked: a lucky find must not turn an unrelated change red.
fuzz_seconds="${TAGMETRY_FUZZ_SECONDS:-0}"
for pair in analysis:corpus reader:corpus-reader viewer:corpus-viewer export:corpus-export; do
  target="fuzz_${pair%%:*}"
  corpus="fuzz/${pair#*:}"
  cmake --build build-fuzz -j"$jobs" --target "$target"
  scratch="$(mktemp -d)"
  cp -R "$corpus/." "$scratch/"
  runs=("-runs=0 $corpus")
  if [ "$fuzz_seconds" -gt 0 ]; then
    runs+=("-max_total_time=$fuzz_seconds -max_len=4096 -artifact_prefix=$scratch/ $scratch")
  fi
  for run in "${runs[@]}"; do
    # shellcheck disable=SC2086  # the options are words on purpose
    if ! "build-fuzz/bin/$target" $run >"$scratch.log" 2>&1; then
      cat "$scratch.log"
      echo "$target failed ($run); inputs kept in $scratch"
      exit 1
    fi
    echo "$target $run: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$scratch.log")"
  done
  rm -rf "$scratch" "$scratch.log"
done
