#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A fresh installation into a temporary prefix: the files land where they belong, the
# installed program started from an empty folder makes its program diskette and runs
# exactly as the built program does on the built diskette, --new-diskette makes a
# copy and refuses a folder that holds files, and the installed reader finds the
# installed code tables.
#
#   install_test.sh BUILD_DIR VANTOLY DISKETTE_DIR SOURCE_DIR
set -u
build=$1
built_prog=$2
diskette=$3
source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

for f in bin/vantoly bin/vantoly-read share/man/man1/vantoly.1 share/man/man1/vantoly-read.1 \
         share/doc/vantoly/README.md share/doc/vantoly/LICENSE share/doc/vantoly/NEWS.md \
         share/vantoly/diskette/CAMPUS.TXT \
         share/vantoly/diskette/OVKHELP.HLP share/vantoly/diskette/helpline.txt; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
# Everything the program reads, and nothing it writes at run time.
(cd "$diskette" && ls) | grep -v -e '^DISKETTE.MRK$' -e '^FWMARK$' -e '^ALTCAMP.TXT$' -e '^saved$' \
  -e '^ovkapp.dat$' >"$work/built.list"
(cd "$prefix/share/vantoly/diskette" && ls) >"$work/installed.list"
cmp -s "$work/built.list" "$work/installed.list" ||
  { fail "the installed diskette differs from the built one"; diff "$work/built.list" "$work/installed.list"; }

printf '# Leave the instructions; the run ends at the first screen.\nEsc\n' >"$work/keys"

# The built program on a copy of the built diskette, as the reference.
mkdir "$work/reference"
cp -a "$diskette"/. "$work/reference"/
(cd "$work/reference" && "$built_prog" --keys "$work/keys" --screen "$work/reference.screen" \
  >"$work/reference.out" 2>/dev/null)
reference_status=$?

# The installed program from an empty folder, with a home of its own.
mkdir "$work/empty" "$work/home"
(cd "$work/empty" && env -u XDG_DATA_HOME HOME="$work/home" "$prefix/bin/vantoly" \
  --keys "$work/keys" --screen "$work/installed.screen" >"$work/installed.out" 2>"$work/installed.err")
status=$?
[ "$status" = "$reference_status" ] || { fail "exit status $status, expected $reference_status"; cat "$work/installed.err"; }
cmp -s "$work/reference.screen" "$work/installed.screen" ||
  { fail "the installed program's screen differs"; diff "$work/reference.screen" "$work/installed.screen" | head -30; }
cmp -s "$work/reference.out" "$work/installed.out" || fail "the installed program's output differs"
drive_a=$work/home/.local/share/vantoly/A
grep -qxF "vantoly: made the program diskette $drive_a" "$work/installed.err" ||
  { fail "no notice of the program diskette made"; cat "$work/installed.err"; }
[ -f "$drive_a/CAMPUS.TXT" ] || fail "no program diskette in $drive_a"
[ -f "$drive_a/DISKETTE.MRK" ] || fail "the diskette mark was not written on drive A:"
[ -z "$(ls -A "$work/empty")" ] || fail "the program wrote into the folder it was started from"

# A second run uses the same folder without a notice.
(cd "$work/empty" && env -u XDG_DATA_HOME HOME="$work/home" "$prefix/bin/vantoly" \
  --keys "$work/keys" >/dev/null 2>"$work/again.err")
! grep -q "made the program diskette" "$work/again.err" || fail "the second run made the diskette again"
# XDG_DATA_HOME, when set, holds it instead.
(cd "$work/empty" && XDG_DATA_HOME="$work/xdg" "$prefix/bin/vantoly" --keys "$work/keys" >/dev/null 2>&1)
[ -f "$work/xdg/vantoly/A/CAMPUS.TXT" ] || fail "XDG_DATA_HOME was not used"

# --new-diskette: a copy in a new folder; a folder that holds files is refused.
"$prefix/bin/vantoly" --new-diskette "$work/disk" >"$work/new.out" 2>&1 || fail "--new-diskette failed"
cmp -s <(cd "$work/disk" && ls) "$work/installed.list" || fail "--new-diskette copied other files"
"$prefix/bin/vantoly" --new-diskette "$work/disk" >/dev/null 2>"$work/again.err"
[ $? = 1 ] || fail "--new-diskette into a folder with files did not exit with 1"
grep -qF "is not empty" "$work/again.err" || fail "no message for a folder that holds files"
"$prefix/bin/vantoly" --keys "$work/keys" --drive-a "$work/disk" >/dev/null 2>&1
[ $? = "$reference_status" ] || fail "the program did not run from the made diskette"

# The installed reader reads the code tables of the installed diskette.
cp "$source/tests/fixtures/vantoly-read/ovkapp.dat" "$work/empty/"
"$prefix/bin/vantoly-read" "$work/empty/ovkapp.dat" >"$work/read.out" 2>&1 ||
  { fail "vantoly-read refused the program's file"; cat "$work/read.out"; }
grep -q '"01"  BELMARA STATE UNIVERSITY' "$work/read.out" || fail "vantoly-read did not find the installed tables"

# The manual pages render without a warning.
for page in vantoly vantoly-read; do
  out=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man $page: $out"
done

[ $failures = 0 ] && echo "ok"
exit $((failures > 0))
