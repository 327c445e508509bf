#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test of the Windows build under wine, in one fresh wine prefix kept warm for
# all of them: the file layer's unit tests, every e2e key-script case (in parallel),
# the freshman and transfer walks against this host's program, the console in tmux,
# and the package as a student unpacks it.
#
#   run_all.sh BUILD_DIR WINDOWS_BUILD_DIR [JOBS]
# (scripts/windows.sh --tests builds WINDOWS_BUILD_DIR; BUILD_DIR is this host's build.)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
jobs=${3:-4}
WINE_WORK=$(mktemp -d)
trap 'wine_done; WINEPREFIX=$WINE_WORK/prefix wineserver -k 2>/dev/null; rm -rf "$WINE_WORK"' EXIT
. "$here/wine_env.sh"
export VANTOLY_WINEPREFIX=$WINEPREFIX
failed=()
run() {
  local name=$1
  shift
  echo "== windows.$name"
  timeout 900 bash "$@"
  local status=$?
  if [ $status = 77 ]; then
    echo "windows.$name skipped"
  elif [ $status != 0 ]; then
    failed+=("$name")
  fi
}
run unit "$here/unit_under_wine.sh" "$windows/tests/windows/file_layer_tests.exe"
run e2e "$here/e2e_under_wine.sh" "$windows/vantoly.exe" "$build/diskette" "$jobs"
run walks "$here/walks_under_wine.sh" "$build/vantoly" "$windows/vantoly.exe" "$build/diskette"
run console "$here/console_under_wine.sh" "$build/vantoly" "$windows/vantoly.exe" "$build/diskette"
run package "$here/package_under_wine.sh" "$windows/vantoly-windows.zip" "$build/vantoly" \
  "$build/tools/vantoly-read/vantoly-read"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed under wine: ${failed[*]}"
  exit 1
fi
echo "every Windows test passed under wine"
