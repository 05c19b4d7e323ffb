#!/bin/sh
# Builds the Debian package, unpacks it into a temporary root and runs a kit from there on a
# working folder filled from the packaged reference data.
set -eu
build_dir=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -B "$tmp/out" >/dev/null
deb=$(ls "$tmp"/out/*.deb)
dpkg-deb -x "$deb" "$tmp/root"

mkdir "$tmp/work"
cp "$tmp"/root/usr/share/qova-kits/refdata/* "$tmp/work/"
test -f "$tmp/root/usr/share/man/man1/71062.1"
test -f "$tmp/root/usr/share/man/man1/71052.1"
cd "$tmp/work"
printf '71062%s\n' "$(printf ',X%.0s' $(seq 31))" > data.csv
status=0
"$tmp/root/usr/bin/71062" data.csv -q -z > out.txt 2> err.txt || status=$?
grep -q "^Complete. 1 lines from data.csv were processed $" out.txt
test "$status" -eq 1
echo "package installs and runs: ok"
