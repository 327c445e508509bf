#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A distribution's build of the programs: configured without GoogleTest (the tests are
# then left out), built, installed into a staging folder with DESTDIR, the installed
# program run headless from an empty folder with a data folder of its own, and
# uninstalled, leaving nothing in the prefix.
#
#   scripts/install_check.sh [BUILD_DIR]    (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: FAIL: $*" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DVANTOLY_DEB=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure without GoogleTest"; }
grep -q "GoogleTest not found: the tests are not built" "$work/configure.log" ||
  fail "configure did not say that the tests are left out"
cmake --build "$build" -j "$jobs"
stage=$work/stage
DESTDIR=$stage cmake --install "$build" >/dev/null
prefix=$stage/usr
for f in bin/vantoly bin/vantoly-read share/man/man1/vantoly.1 share/doc/vantoly/LICENSE \
         share/doc/vantoly/README.md share/doc/vantoly/NEWS.md share/vantoly/diskette/CAMPUS.TXT \
         share/vantoly/schema.sql share/vantoly/schema-postgresql.sql; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
"$prefix/bin/vantoly" --version | grep -q "^License MIT" || fail "vantoly --version"
"$prefix/bin/vantoly-read" --version | grep -q "^License MIT" || fail "vantoly-read --version"

# Headless, from an empty folder, with a fresh data folder: the key script runs out at
# the instructions (status 3) and nothing is written where the program was started.
mkdir "$work/empty" "$work/data"
printf 'Esc\n' >"$work/keys"
status=0
(cd "$work/empty" && XDG_DATA_HOME=$work/data "$prefix/bin/vantoly" --keys "$work/keys" \
  --screen "$work/screen" >/dev/null 2>"$work/err") || status=$?
[ "$status" = 3 ] || { cat "$work/err"; fail "the installed program ended with status $status"; }
grep -q "MAIN MENU" "$work/screen" || fail "the installed program did not reach the main menu"
[ -z "$(ls -A "$work/empty")" ] || fail "the program wrote into the folder it was started from"

DESTDIR=$stage cmake --build "$build" --target uninstall >/dev/null
left=$(cd "$stage" && find . -mindepth 1 ! -path ./usr)
[ -z "$left" ] || fail "uninstall left: $left"
echo "install check: ok (configured without GoogleTest, installed, run, uninstalled)"
