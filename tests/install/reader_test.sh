#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vantoly-read on the submission file the program writes: the listing and the JSON are
# exactly the expected ones; the same file with one byte changed, cut short, or named
# as a saved application is refused with exit status 1 and its first problem. Every
# file the whole-program cases expect the program to write, and every saved
# application they load, is valid; each of their submission files with one byte
# changed is refused. The whole-application walks are run again, and the files the
# program writes for their students are valid and every code in them is found in the
# tables.
#
#   reader_test.sh VANTOLY_READ DISKETTE_DIR FIXTURE_DIR SOURCE_DIR VANTOLY
#
# With VANTOLY_UPDATE=1 the listings are written into FIXTURE_DIR instead of compared.
set -u
reader=$(realpath "$1")
diskette=$(realpath "$2")
fixtures=$3
source=$4
prog=$(realpath "$5")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cp "$fixtures/ovkapp.dat" "$work/ovkapp.dat"
(cd "$work" && "$reader" --data "$diskette" ovkapp.dat >text.out 2>text.err)
[ $? = 0 ] || { fail "a file the program wrote is refused"; cat "$work/text.err"; }
(cd "$work" && "$reader" --json --data "$diskette" ovkapp.dat >json.out 2>json.err)
[ $? = 0 ] || fail "--json refuses a file the program wrote"
if [ "${VANTOLY_UPDATE:-0}" = 1 ]; then
  cp "$work/text.out" "$fixtures/ovkapp.txt"
  cp "$work/json.out" "$fixtures/ovkapp.json"
  echo "updated $fixtures"
  exit 0
fi
cmp -s "$fixtures/ovkapp.txt" "$work/text.out" ||
  { fail "the listing differs"; diff -u "$fixtures/ovkapp.txt" "$work/text.out" | head -40; }
cmp -s "$fixtures/ovkapp.json" "$work/json.out" ||
  { fail "the JSON differs"; diff -u "$fixtures/ovkapp.json" "$work/json.out" | head -40; }
if command -v python3 >/dev/null; then
  python3 -m json.tool "$work/json.out" >/dev/null || fail "--json wrote no valid JSON"
fi
[ ! -s "$work/text.err" ] || fail "a valid file gave messages: $(cat "$work/text.err")"

# expect_damaged FILE MESSAGE: exit status 1, nothing listed, a line on stderr that
# begins with the message.
expect_damaged() {
  "$reader" --data "$diskette" "$1" >"$work/out" 2>"$work/err"
  local status=$?
  [ $status = 1 ] || fail "$(basename "$1"): exit status $status, expected 1"
  [ ! -s "$work/out" ] || fail "$(basename "$1"): a damaged file was listed"
  [ "$(head -c ${#2} "$work/err")" = "$2" ] || { fail "$(basename "$1"): expected '$2', got:"; cat "$work/err"; }
}

# One letter of the last name (offset 62) changed.
cp "$work/ovkapp.dat" "$work/changed.dat"
printf 'R' | dd of="$work/changed.dat" bs=1 seek=62 conv=notrunc status=none
checksum=$(tail -c 5 "$work/ovkapp.dat")
expect_damaged "$work/changed.dat" \
  "vantoly-read: $work/changed.dat: damaged submission file: the checksum $checksum does not match the record ("
head -c 3230 "$work/ovkapp.dat" >"$work/short.dat"
expect_damaged "$work/short.dat" \
  "vantoly-read: $work/short.dat: damaged submission file: the file is 3230 bytes long; a submission file is 3231 (a record of 3226 and a five-digit checksum)"
# A file is read by what it holds, whatever its name: a submission file named
# "saved" is a submission file; a short file named "saved" is a damaged saved one.
mkdir "$work/disk"
cp "$work/ovkapp.dat" "$work/disk/saved"
"$reader" --data "$diskette" "$work/disk/saved" >"$work/out" 2>"$work/err" ||
  fail "a submission file named saved is refused: $(cat "$work/err")"
head -1 "$work/out" | grep -qF "$work/disk/saved: valid submission file" ||
  fail "a submission file named saved is not read as one: $(head -1 "$work/out")"
head -c 3230 "$work/ovkapp.dat" >"$work/disk/saved"
expect_damaged "$work/disk/saved" \
  "vantoly-read: $work/disk/saved: damaged saved application: the file is 3230 bytes long; a saved application is 4691"

# The files of the whole-program cases.
count=0
for f in "$source"/tests/e2e/cases/*/[AB]/ovkapp.dat "$source"/tests/e2e/cases/*/[AB]/saved \
         "$source"/tests/fixtures/e2e/*.saved; do
  [ -f "$f" ] || continue
  count=$((count + 1))
  name=${f#"$source"/}
  if [[ $f == *.saved ]]; then cp "$f" "$work/saved"; f=$work/saved; fi
  size=$(stat -c %s "$f")
  if [ "$size" != 3231 ] && [ "$size" != 4691 ]; then
    # A stand-in file of a case (the old file a failed save keeps) is no application.
    "$reader" --data "$diskette" "$f" >/dev/null 2>&1
    [ $? = 1 ] || fail "$name of $size bytes is not refused"
    continue
  fi
  "$reader" --data "$diskette" "$f" >"$work/out" 2>"$work/err" ||
    { fail "$name is refused: $(cat "$work/err")"; continue; }
  if [[ $f == *ovkapp.dat ]]; then
    grep -qE '^ +55 +2  campus +"[0-9]{2}"  [A-Z]' "$work/out" || fail "$name: no campus decoded"
    cp "$f" "$work/changed.dat"
    # The first character of the last name, in another letter.
    printf 'Q' | dd of="$work/changed.dat" bs=1 seek=62 conv=notrunc status=none
    cmp -s "$f" "$work/changed.dat" && printf 'X' | dd of="$work/changed.dat" bs=1 seek=62 conv=notrunc status=none
    "$reader" --data "$diskette" "$work/changed.dat" >/dev/null 2>&1
    [ $? = 1 ] || fail "$name with one byte changed is not refused"
  fi
done
[ $count -gt 0 ] || fail "no files of the whole-program cases were found"

# The walks of whole applications: run as their cases run them (run_case.sh).
walks=0
for case_dir in "$source"/tests/e2e/cases/*/; do
  grep -qs 'ovkapp.dat' "$case_dir/check" || continue
  walks=$((walks + 1))
  name=$(basename "$case_dir")
  run=$work/walk_$name
  mkdir -p "$run/A" "$run/B"
  cp -a "$diskette"/. "$run/A"/
  if [ -f "$case_dir/prepare" ]; then
    (cd "$run" && A=$run/A B=$run/B bash "$case_dir/prepare") || { fail "$name: prepare failed"; continue; }
  fi
  args=()
  if [ -f "$case_dir/args" ]; then
    while IFS= read -r line; do [ -n "$line" ] && args+=("$(A=$run/A B=$run/B eval echo "$line")"); done <"$case_dir/args"
  fi
  (cd "$run/A" && timeout 60 "$prog" --keys "$case_dir/keys" --drive-b "$run/B" "${args[@]}" >/dev/null 2>&1)
  found=0
  for f in "$run"/[AB]/ovkapp.dat "$run"/[AB]/saved; do
    [ -f "$f" ] || continue
    found=1
    "$reader" --data "$diskette" "$f" >"$work/out" 2>"$work/err" ||
      { fail "$name: the program's ${f#"$run"/} is refused: $(cat "$work/err")"; continue; }
    if grep -q '(not in \|(no ' "$work/out"; then
      fail "$name: codes of ${f#"$run"/} are not in the tables:"
      grep '(not in \|(no ' "$work/out" | head -5
    fi
  done
  [ $found = 1 ] || fail "$name: the program wrote no file"
done
[ $walks -gt 0 ] || fail "no whole-application walks were found"

[ $failures = 0 ] && echo "ok: $count files of the cases, $walks walks"
exit $((failures > 0))
