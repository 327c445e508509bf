#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows package as a student unpacks it, under wine: vantoly.exe started from
# a folder of its own finds its diskette beside itself and keeps the student's files
# in %LOCALAPPDATA%\VANTOLY\A; drive folders and a new program diskette named with a
# drive letter and backslashes; a device name refused as the printer file with a clear
# message; and vantoly-read.exe reading a saved application as this host's does.
#
#   package_under_wine.sh VANTOLY_WINDOWS_ZIP VANTOLY VANTOLY_READ
set -u
here=$(cd "$(dirname "$0")" && pwd)
zip=$1
native=$2
native_read=$3
WINE_WORK=$(mktemp -d)
trap 'wine_done; rm -rf "$WINE_WORK"' EXIT
. "$here/wine_env.sh"
fail=0
bad() {
  echo "--- $*"
  fail=1
}
(cd "$WINE_WORK" && cmake -E tar xf "$zip") || { echo "cannot unpack $zip"; exit 1; }
app=$WINE_WORK/VANTOLY
for f in vantoly.exe vantoly-read.exe LICENSE.txt README.txt diskette/CAMPUS.TXT diskette/OVKHELP.HLP; do
  [ -f "$app/$f" ] || bad "the package holds no $f"
done
printf 'Esc\n"7"\nEnter\n' >"$WINE_WORK/leave.keys"
win() {  # win PATH: the Windows form of a path of this machine (wine's drive Z:)
  echo "Z:${1//\//\\}"
}

# Started from an empty folder: the user's own drive A: folder is made.
mkdir -p "$WINE_WORK/empty"
(cd "$WINE_WORK/empty" && wine_run "$app/vantoly.exe" --keys "$(win "$WINE_WORK/leave.keys")" \
  >"$WINE_WORK/out" 2>"$WINE_WORK/err")
status=$?
[ $status = 0 ] || bad "the packaged program ended with $status: $(cat "$WINE_WORK/err")"
grep -q 'made the folder .*\\VANTOLY\\A for drive A:' "$WINE_WORK/err" ||
  bad "no drive A: folder under %LOCALAPPDATA%: $(cat "$WINE_WORK/err")"
user_a=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local/VANTOLY/A 2>/dev/null | head -1)
[ -n "$user_a" ] && [ -f "$user_a/DISKETTE.MRK" ] ||
  bad "the student's drive A: folder was not used ($user_a)"
[ -z "$(ls -A "$WINE_WORK/empty")" ] || bad "the start-up folder was written: $(ls -A "$WINE_WORK/empty")"

# Drive folders named the Windows way.
mkdir -p "$WINE_WORK/stick A" "$WINE_WORK/B"
for form in "$(win "$WINE_WORK/stick A")" "$(win "$WINE_WORK/stick A")\\"; do
  (cd "$WINE_WORK/empty" && wine_run "$app/vantoly.exe" --keys "$(win "$WINE_WORK/leave.keys")" \
    --drive-a "$form" --drive-b "$(win "$WINE_WORK/B")" >/dev/null 2>"$WINE_WORK/err") ||
    bad "--drive-a '$form': $(cat "$WINE_WORK/err")"
  [ -f "$WINE_WORK/stick A/DISKETTE.MRK" ] || bad "--drive-a '$form' was not drive A:"
done
(cd "$WINE_WORK/empty" && wine_run "$app/vantoly.exe" --keys "$(win "$WINE_WORK/leave.keys")" \
  --drive-a 'Q:\no\such\folder' >/dev/null 2>"$WINE_WORK/err")
[ $? = 2 ] && grep -q "is not a folder" "$WINE_WORK/err" || bad "a missing drive folder: $(cat "$WINE_WORK/err")"

# A program diskette made in a folder named the Windows way, with a blank in it.
(cd "$WINE_WORK/empty" && wine_run "$app/vantoly.exe" --new-diskette "$(win "$WINE_WORK/new disk")" \
  >/dev/null 2>"$WINE_WORK/err") || bad "--new-diskette: $(cat "$WINE_WORK/err")"
[ -f "$WINE_WORK/new disk/CAMPUS.TXT" ] && [ ! -e "$WINE_WORK/new disk/DISKETTE.MRK" ] ||
  bad "--new-diskette made no program diskette"

# A device name is no printer file.
(cd "$WINE_WORK/empty" && wine_run "$app/vantoly.exe" --keys "$(win "$WINE_WORK/leave.keys")" \
  --printer lpt1.prn >/dev/null 2>"$WINE_WORK/err")
[ $? = 2 ] && grep -q "device name" "$WINE_WORK/err" || bad "--printer lpt1.prn: $(cat "$WINE_WORK/err")"

# vantoly-read.exe says of a saved application what this host's reader says.
fixture=$here/../fixtures/e2e
(cd "$fixture" && "$native_read" complete.saved >"$WINE_WORK/read.native" 2>&1)
(cd "$fixture" && wine_run "$app/vantoly-read.exe" complete.saved >"$WINE_WORK/read.windows" 2>&1)
cmp -s "$WINE_WORK/read.native" "$WINE_WORK/read.windows" || {
  bad "vantoly-read.exe reads complete.saved otherwise:"
  diff "$WINE_WORK/read.native" "$WINE_WORK/read.windows" | head -20
}
[ $fail = 0 ] && echo "the Windows package works as unpacked"
exit $fail
