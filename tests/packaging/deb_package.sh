#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, checks it with
# lintian (no errors), and runs the programs from the package unpacked into a
# scratch root:  deb_package.sh BUILD_DIR SAMPLE.ged VERSION
set -euo pipefail
build=$1 sample=$2 version=$3
for tool in cpack dpkg-deb dpkg-shlibdeps lintian file; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb="$scratch/out/tagmetry_${version}_${arch}.deb"
[[ -f $deb ]] || { echo "no $deb:"; ls "$scratch/out"; exit 1; }

echo "== lintian"
# Warnings and notes are shown; errors fail the test.
rc=0
lintian --fail-on error --display-info "$deb" >"$scratch/lintian.log" 2>&1 || rc=$?
cat "$scratch/lintian.log"
((rc == 0)) || { echo "lintian found errors (exit $rc)"; exit 1; }

echo "== control"
dpkg-deb -f "$deb" Package Version Architecture Depends
depends=$(dpkg-deb -f "$deb" Depends)
# From dpkg-shlibdeps (the libraries the programs link), and Qt's SQLite
# plugin that the help needs and no program links.
for lib in libc6 libqt6widgets6 libqt6help6 libqt6sql6-sqlite; do
  [[ $depends == *"$lib"* ]] || { echo "Depends lacks $lib"; exit 1; }
done

echo "== files"
dpkg-deb -c "$deb" | awk '{print $1, $6}'
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
expected=(
  usr/bin/tagmetry usr/bin/tagmetry-report
  usr/share/tagmetry/tagmetry.qch
  usr/share/applications/tagmetry.desktop
  usr/share/icons/hicolor/scalable/apps/tagmetry.svg
  usr/share/mime/packages/tagmetry.xml
  usr/share/metainfo/org.tagmetry.tagmetry.metainfo.xml
  usr/share/man/man1/tagmetry.1.gz usr/share/man/man1/tagmetry-report.1.gz
  usr/share/bash-completion/completions/tagmetry-report
  usr/share/doc/tagmetry/copyright usr/share/doc/tagmetry/changelog.gz
)
for f in "${expected[@]}"; do
  [[ -f $root/$f ]] || { echo "missing $f"; exit 1; }
done
[[ ! -e $root/usr/bin/tagmetry.qch ]] || { echo "the help lies among the programs"; exit 1; }
# The files the manual pages name are where the package puts them.
for named in $(zcat "$root"/usr/share/man/man1/*.gz | grep -o '/usr/[a-z/.\\-]*' | sed 's/\\-/-/g' | sort -u); do
  [[ -e $root$named ]] || { echo "a manual page names $named, which the package lacks"; exit 1; }
done

echo "== run"
for program in tagmetry tagmetry-report; do
  got=$("$root/usr/bin/$program" --version)
  [[ $got == "$program $version" ]] || { echo "$program --version: '$got'"; exit 1; }
done
report=$("$root/usr/bin/tagmetry-report" "$sample")
grep -qx "== Summary" <<<"$report" || { echo "no report:"; head <<<"$report"; exit 1; }
grep -q "^INDI" <<<"$report" || { echo "no INDI row:"; head <<<"$report"; exit 1; }
echo "ok: $(basename "$deb")"
