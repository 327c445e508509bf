#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A fresh installation into a temporary prefix: the files land where they belong; the
# installed program, started from an empty folder, reads its data files in place from
# the installed folder and keeps only the student's files in the user's own drive A:
# folder; an installed document changed is shown at the next run, the saved
# application untouched; a folder with a stray data-file name, the installed data
# folder itself and a missing HOME write nothing anywhere; nothing is made before the
# terminal is known to be usable; --new-diskette copies the data files only, from an
# installation and from the build folder; the installed reader finds the installed
# tables; --version of both programs; the uninstall after --prefix leaves only what is
# not its own.
#
#   install_test.sh BUILD_DIR VANTOLY DISKETTE_DIR SOURCE_DIR VERSION_TEXT
set -u
build=$1
built_prog=$2
diskette=$3
source=$4
version=$5
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
student_files='^(DISKETTE\.MRK|FWMARK|ALTCAMP\.TXT|saved|ovkapp\.dat|RECOVER\.SAV)$'

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
prog=$prefix/bin/vantoly
data=$prefix/share/vantoly/diskette

for f in bin/vantoly bin/vantoly-read share/man/man1/vantoly.1 share/man/man1/vantoly-read.1 \
         share/doc/vantoly/README.md share/doc/vantoly/LICENSE share/doc/vantoly/NEWS.md \
         share/vantoly/diskette/CAMPUS.TXT \
         share/vantoly/diskette/OVKHELP.HLP share/vantoly/diskette/helpline.txt; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
cmp -s "$source/LICENSE" "$prefix/share/doc/vantoly/LICENSE" || fail "the installed LICENSE differs"
for p in vantoly vantoly-read; do
  "$prefix/bin/$p" --version >"$work/version" 2>&1 || fail "$p --version failed"
  [ "$(head -1 "$work/version")" = "$p (VANTOLY) $version" ] ||
    fail "$p --version: $(head -1 "$work/version"), expected version $version"
  grep -qxF "Copyright (C) 2026 The VANTOLY authors." "$work/version" || fail "$p --version: no copyright"
  grep -q "^License MIT" "$work/version" || fail "$p --version: no license"
done
grep -qF "Copyright (c) 2026 The VANTOLY authors" "$source/LICENSE" || fail "LICENSE lacks the copyright line"

# Everything the program reads, and nothing it writes at run time.
(cd "$diskette" && ls) | grep -vE "$student_files" >"$work/built.list"
(cd "$data" && ls) >"$work/installed.list"
cmp -s "$work/built.list" "$work/installed.list" ||
  { fail "the installed diskette differs from the built one"; diff "$work/built.list" "$work/installed.list"; }
(cd "$data" && ls -A && md5sum ./*) >"$work/data.before"

printf '# Leave the instructions; the run ends at the main menu.\nEsc\n' >"$work/keys"
: >"$work/no.keys"   # the run ends at the first page of the instructions

# The built program on a copy of the built diskette, as the reference.
mkdir "$work/reference"
cp -a "$diskette"/. "$work/reference"/
(cd "$work/reference" && "$built_prog" --keys "$work/keys" --screen "$work/reference.screen" \
  >"$work/reference.out" 2>/dev/null)
reference_status=$?
[ "$reference_status" = 3 ] || fail "the built program ended with $reference_status"

# run_installed LABEL FOLDER HOME XDG_DATA_HOME ARGS...: the installed program started
# in FOLDER ("-" leaves HOME or XDG_DATA_HOME unset); its status in $status, what it
# printed in $work/LABEL.out and $work/LABEL.err, its screen in $work/LABEL.screen.
run_installed() {
  local label=$1 folder=$2 home=$3 xdg=$4
  shift 4
  local envs=(-u HOME -u XDG_DATA_HOME)
  [ "$home" != - ] && envs+=("HOME=$home")
  [ "$xdg" != - ] && envs+=("XDG_DATA_HOME=$xdg")
  (cd "$folder" && env "${envs[@]}" "$prog" --screen "$work/$label.screen" "$@" \
    >"$work/$label.out" 2>"$work/$label.err")
  status=$?
}

# From an empty folder, with a home of its own: drive A: is the user's folder, made
# now, and it holds the diskette mark and nothing of the program's data.
mkdir "$work/empty" "$work/home"
run_installed first "$work/empty" "$work/home" - --keys "$work/keys"
drive_a=$work/home/.local/share/vantoly/A
[ "$status" = "$reference_status" ] || { fail "exit status $status, expected $reference_status"; cat "$work/first.err"; }
cmp -s "$work/reference.screen" "$work/first.screen" ||
  { fail "the installed program's screen differs"; diff "$work/reference.screen" "$work/first.screen" | head -30; }
cmp -s "$work/reference.out" "$work/first.out" || fail "the installed program's output differs"
grep -qxF "vantoly: made the folder $drive_a for drive A:" "$work/first.err" ||
  { fail "no notice of the drive A: folder made"; cat "$work/first.err"; }
[ "$(stat -c %a "$drive_a")" = 700 ] || fail "drive A: is readable by others: $(stat -c %a "$drive_a")"
[ "$(ls -A "$drive_a")" = DISKETTE.MRK ] || fail "drive A: holds more than the mark: $(ls -A "$drive_a")"
[ -z "$(ls -A "$work/empty")" ] || fail "the program wrote into the folder it was started from"

# A complete application saved on drive A: reads the installed tables for its codes:
# the same files as the built program writes on its own diskette.
mkdir "$work/B"
cp "$source/tests/fixtures/e2e/complete.saved" "$work/B/saved"
saving=$source/tests/e2e/cases/save_complete_from_a
run_installed save "$work/empty" "$work/home" - --keys "$saving/keys" --drive-b "$work/B"
[ "$status" = 3 ] || { fail "the save run ended with $status"; cat "$work/save.err"; }
for f in saved ovkapp.dat; do
  cmp -s "$saving/A/$f" "$drive_a/$f" || fail "the installed program saved a different $f"
done
[ -z "$(ls -A "$drive_a" | grep -vE "$student_files")" ] ||
  fail "drive A: holds more than the student's files: $(ls -A "$drive_a")"
grep -q "made the folder" "$work/save.err" && fail "the second run made the folder again"
# The student never chose that folder: the save says where it went, and once the
# program has ended, its last console line names the folder and the files.
grep -qF "Saved in $drive_a" "$work/save.screen" || fail "the save did not say where it went"
grep -qF "Files: saved and ovkapp.dat" "$work/save.screen" || fail "the save did not name its files"
{ cat "$saving/keys"; echo "Enter       # the folder's notice"; echo "Enter       # the closing box"; } \
  >"$work/save-end.keys"
mkdir "$work/home2"
run_installed save_end "$work/empty" "$work/home2" - --keys "$work/save-end.keys" --drive-b "$work/B"
[ "$status" = 0 ] || { fail "the save run to its end ended with $status"; cat "$work/save_end.err"; }
[ "$(tail -n 1 "$work/save_end.out")" = \
  "The application is saved in $work/home2/.local/share/vantoly/A: saved and ovkapp.dat" ] ||
  fail "the last console line does not say where the application is: $(tail -n 1 "$work/save_end.out")"
cp -p "$drive_a/saved" "$work/saved.kept"

# An installed document changed: the next run shows the new text; saved is untouched.
sed -i 's/Welcome to the electronic application/Welcome to the renewed application/' "$data/instruct.txt"
run_installed renewed "$work/empty" "$work/home" - --keys "$work/no.keys"
grep -qF "Welcome to the renewed application" "$work/renewed.screen" ||
  { fail "the changed installed document is not shown"; head -12 "$work/renewed.screen"; }
cmp -s "$work/saved.kept" "$drive_a/saved" || fail "saved changed"
[ "$(stat -c %Y "$work/saved.kept")" = "$(stat -c %Y "$drive_a/saved")" ] || fail "saved was written again"

# A drive A: folder of an earlier version, with copies of the tables: its student files
# are never touched and its stale copies are not read.
old=$work/old/vantoly/A
mkdir -p "$old"
cp -a "$diskette"/. "$old"/
cp -p "$work/saved.kept" "$old/saved"
(cd "$old" && md5sum ./* | grep -v DISKETTE.MRK) >"$work/old.before"
run_installed old "$work/empty" - "$work/old" --keys "$work/no.keys"
grep -qF "Welcome to the renewed application" "$work/old.screen" ||
  fail "the stale copy of the instructions in an earlier drive A: folder was read"
(cd "$old" && md5sum ./* | grep -v DISKETTE.MRK) >"$work/old.after"
cmp -s "$work/old.before" "$work/old.after" || fail "files of the earlier drive A: folder changed"

# A whole program diskette (--new-diskette) reads its own data files, as before.
"$prog" --new-diskette "$work/disk" >"$work/new.out" 2>&1 || { fail "--new-diskette failed"; cat "$work/new.out"; }
cmp -s <(cd "$work/disk" && ls -A) "$work/installed.list" || fail "--new-diskette copied other files"
sed -i 's/Welcome to the [a-z]* application/Welcome to this diskette/' "$work/disk/instruct.txt"
run_installed own "$work/empty" "$work/home" - --keys "$work/no.keys" --drive-a "$work/disk"
grep -qF "Welcome to this diskette" "$work/own.screen" || fail "a program diskette's own document was not read"
[ -f "$work/disk/DISKETTE.MRK" ] || fail "the mark was not written on the program diskette"
"$prog" --new-diskette "$work/disk" >/dev/null 2>"$work/again.err"
[ $? = 1 ] || fail "--new-diskette into a folder with files did not exit with 1"
grep -qF "is not empty" "$work/again.err" || fail "no message for a folder that holds files"
# The same diskette as the current folder, without --drive-a.
run_installed cwd_disk "$work/disk" "$work/home" - --keys "$work/no.keys"
grep -qF "Welcome to this diskette" "$work/cwd_disk.screen" || fail "the current program diskette was not used"

# A folder of one's own as --drive-a holds the student's files; the data stay installed.
mkdir "$work/mine"
run_installed mine "$work/empty" - - --keys "$work/keys" --drive-a "$work/mine"
[ "$status" = 3 ] && cmp -s "$work/reference.screen" "$work/mine.screen" ||
  { fail "--drive-a with an empty folder of one's own (status $status)"; cat "$work/mine.err"; }
[ "$(ls -A "$work/mine")" = DISKETTE.MRK ] || fail "--drive-a folder: $(ls -A "$work/mine")"

# A folder with one stray data-file name is not a program diskette: nothing is written
# there, and drive A: is the user's folder.
mkdir "$work/stray"
echo x >"$work/stray/01.TXT"
run_installed stray "$work/stray" - "$work/xdg" --keys "$work/keys"
[ "$status" = 3 ] && cmp -s "$work/reference.screen" "$work/stray.screen" ||
  { fail "a stray data-file name (status $status)"; cat "$work/stray.err"; diff "$work/reference.screen" "$work/stray.screen" | head; }
[ "$(ls -A "$work/stray")" = 01.TXT ] && [ "$(cat "$work/stray/01.TXT")" = x ] ||
  fail "the program wrote into a folder with a stray data file: $(ls -A "$work/stray")"
[ -f "$work/xdg/vantoly/A/DISKETTE.MRK" ] || fail "XDG_DATA_HOME was not used for drive A:"

# Run from the installed data folder (as root it could write there): nothing is
# written there; naming it as a drive is refused.
run_installed indata "$data" "$work/home" - --keys "$work/keys"
[ "$status" = 3 ] && cmp -s "$work/reference.screen" "$work/indata.screen" ||
  { fail "a run from the installed data folder (status $status)"; cat "$work/indata.err"; }
for args in "--drive-a $data" "--drive-b $data" "--hard-disk"; do
  run_installed refused "$data" "$work/home" - --keys "$work/keys" $args
  [ "$status" = 1 ] && grep -qF "installed data folder, which is never written" "$work/refused.err" ||
    { fail "$args: the installed data folder was not refused (status $status)"; cat "$work/refused.err"; }
done
sed -i 's/Welcome to the renewed application/Welcome to the electronic application/' "$data/instruct.txt"
# Its instructions given back, the installed data folder is as installed.
(cd "$data" && ls -A && md5sum ./*) >"$work/data.after"
cmp -s "$work/data.before" "$work/data.after" ||
  { fail "the installed data folder changed"; diff "$work/data.before" "$work/data.after"; }

# HOME unset and no XDG_DATA_HOME: no folder is guessed.
run_installed nohome "$work/empty" - - --keys "$work/keys"
[ "$status" = 1 ] || fail "HOME unset: status $status"
grep -qF "neither HOME nor XDG_DATA_HOME is set" "$work/nohome.err" || { fail "HOME unset: no message"; cat "$work/nohome.err"; }
[ -z "$(ls -A "$work/empty")" ] || fail "HOME unset: the program wrote into the current folder"

# Without a terminal nothing is made: not the drive A: folder, not a mark.
(cd "$work/empty" && env -u HOME XDG_DATA_HOME="$work/fresh" TERM=xterm "$prog" </dev/null \
  >"$work/noterm.out" 2>"$work/noterm.err")
status=$?
[ "$status" = 1 ] && grep -qF "needs a terminal" "$work/noterm.err" ||
  { fail "without a terminal: status $status"; cat "$work/noterm.err"; }
[ ! -e "$work/fresh" ] || fail "without a terminal the drive A: folder was made"
mkdir "$work/built_copy" && cp -a "$diskette"/. "$work/built_copy"/
rm -f "$work/built_copy/DISKETTE.MRK"
(cd "$work/built_copy" && TERM=xterm "$built_prog" </dev/null >/dev/null 2>&1)
[ ! -e "$work/built_copy/DISKETTE.MRK" ] || fail "without a terminal the built program wrote its mark"

# --new-diskette copies the data files only, even when an earlier version left a
# student's files (and their temporary copies) in the installed data folder.
for f in saved ovkapp.dat DISKETTE.MRK FWMARK ALTCAMP.TXT RECOVER.SAV .saved.Ab12Cd saved.Xy34Zw; do
  echo "student" >"$data/$f"
done
"$prog" --new-diskette "$work/disk2" >/dev/null 2>&1 || fail "--new-diskette (second) failed"
cmp -s <(cd "$work/disk2" && ls -A) "$work/installed.list" ||
  { fail "--new-diskette copied a student's file"; ls -A "$work/disk2" | grep -vxFf "$work/installed.list"; }
# And from the build folder, from the build's own data files.
"$built_prog" --new-diskette "$work/disk3" >"$work/disk3.out" 2>&1 ||
  { fail "--new-diskette from the build folder failed"; cat "$work/disk3.out"; }
cmp -s <(cd "$work/disk3" && ls -A) "$work/built.list" || fail "--new-diskette from the build folder copied other files"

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

# Uninstall after `--prefix` (not the configured prefix): every installed file and every
# folder that leaves empty goes, up to the prefix; a student's drive A: folder under
# share/vantoly, and a file of another program in bin, stay with the folders that hold them.
(cd "$data" && rm -f saved ovkapp.dat DISKETTE.MRK FWMARK ALTCAMP.TXT RECOVER.SAV .saved.Ab12Cd saved.Xy34Zw)
mkdir -p "$prefix/share/vantoly/A" "$prefix/share/other"
cp -p "$work/saved.kept" "$prefix/share/vantoly/A/saved"
echo other >"$prefix/share/other/file"
cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
  { fail "uninstall after --prefix"; cat "$work/uninstall.log"; }
left=$(cd "$prefix" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./share ./share/other ./share/other/file ./share/vantoly ./share/vantoly/A ./share/vantoly/A/saved " ] ||
  fail "uninstall after --prefix left: $left"
cmp -s "$work/saved.kept" "$prefix/share/vantoly/A/saved" || fail "uninstall changed the student's saved file"
[ -d "$prefix" ] || fail "uninstall removed the prefix itself"

[ $failures = 0 ] && echo "ok"
exit $((failures > 0))
