#!/bin/sh
# The cost of judging each line against its GEDCOM version: whole analyses of
# a generated file with and without it, timed side by side by hyperfine.
#   bench/conformance.sh BUILD_DIR GEN_GEDCOM [SIZE_MB] [THREADS]
# GEN_GEDCOM is the generator of synthetic GEDCOM files (gen-gedcom).
set -eu
build=$1
gen=$2
size=${3:-100}
threads=${4:-0}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$gen" --size "$size" > "$dir/big.ged"
bench="$build/bin/bench_conformance"
hyperfine --warmup 1 --runs 5 \
  "$bench $dir/big.ged off $threads" \
  "$bench $dir/big.ged on $threads"
