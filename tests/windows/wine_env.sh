# SPDX-License-Identifier: MIT
# Sourced by the wine tests: a fresh wine prefix of the run's own, initialised once
# and kept warm by a persistent wineserver, and `wine_run` to start a Windows
# program in it. The caller ends it with wine_done (a trap does it too).
#   WINE_WORK          a folder of the caller's (the prefix goes in it)
#   VANTOLY_WINEPREFIX a prefix made by run_all.sh for all the wine tests of one run:
#                      used as it is, and left for run_all.sh to end
shared_prefix=${VANTOLY_WINEPREFIX:-}
WINEPREFIX=${shared_prefix:-$WINE_WORK/prefix}
# mscoree and mshtml disabled: wine asks for neither Mono nor Gecko.
WINEDLLOVERRIDES="mscoree,mshtml="
WINEDEBUG=-all
export WINEPREFIX WINEDLLOVERRIDES WINEDEBUG
mkdir -p "$WINEPREFIX"
if ! command -v wine >/dev/null 2>&1; then
  echo "wine is not installed (bash scripts/setup.sh --windows)"
  exit 77
fi
if [ -z "$shared_prefix" ]; then
  timeout 120 wineboot -i >"$WINE_WORK/wineboot.log" 2>&1 || {
    echo "wineboot failed:"
    tail -20 "$WINE_WORK/wineboot.log"
    exit 1
  }
  # The server stays up between the program's runs (each run then starts in a
  # moment) until wine_done ends it.
  wineserver -p 600
fi
wine_done() {
  [ -n "$shared_prefix" ] || WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
}
# wine_run PROGRAM ARGS...: explorer.exe disabled for the program's runs, so that no
# desktop process starts on the console's first key and swallows the keys.
wine_run() {
  WINEDLLOVERRIDES="mscoree,mshtml=;explorer.exe=d" wine "$@"
}
export -f wine_run
