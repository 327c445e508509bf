#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Damaged saved applications loaded through the menu (choice 3, drive B:): a file
# of the wrong length or a folder is refused with "Cannot read save file" and
# nothing is loaded; a file of random bytes of the right length loads, and the
# program then survives random keys on every screen it reaches.
#
#   damaged_saved.sh VANTOLY DISKETTE_DIR KEY_FUZZ_SCRIPT COMPLETE_SAVED
set -u
prog=$1
diskette=$2
gen=$3
complete=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
printf '%s\n' 'Esc' '"3" "B" Enter Space  # load from drive B:' >"$work/load"

# damage KIND: writes the saved file of that kind on drive B:.
damage() {
  case $1 in
  empty) : >"$work/B/saved" ;;
  one-byte) head -c 1 "$complete" >"$work/B/saved" ;;
  short) head -c 4690 "$complete" >"$work/B/saved" ;;
  long) { cat "$complete"; printf 'x'; } >"$work/B/saved" ;;
  twice) cat "$complete" "$complete" >"$work/B/saved" ;;
  folder) mkdir "$work/B/saved" ;;
  random-*) "$gen" "${1#random-}" 4000 | head -c 4691 >"$work/B/saved" ;;
  esac
}

# run KIND KEYS: a fresh diskette and drive B: with the damaged file.
run() {
  rm -rf "$work/A" "$work/B" "$work/out"
  mkdir -p "$work/A" "$work/B" "$work/out"
  cp -a "$diskette"/. "$work/A"/
  damage "$1"
  (cd "$work/A" && timeout 60 "$prog" --keys "$2" --screen "$work/out/screen" --drive-b "$work/B" \
    >"$work/out/stdout" 2>"$work/out/stderr")
  status=$?
  case $status in
  0 | 3) ;;
  124) fail "$1: no end within 60 s" ;;
  *) fail "$1: exit status $status" ;;
  esac
  if grep -qE 'Sanitizer|runtime error:' "$work/out/stderr"; then
    fail "$1: $(grep -m1 -E 'Sanitizer|runtime error:' "$work/out/stderr")"
  fi
}

for kind in empty one-byte short long twice folder; do
  run $kind "$work/load"
  grep -qF "Cannot read save file" "$work/out/screen" || fail "$kind: not refused"
  # Nothing was loaded: after the box, screen 0 has no campus.
  { cat "$work/load"; printf '%s\n' 'Space Esc  # the box, then leave the menu for screen 0'; } >"$work/keys"
  run $kind "$work/keys"
  grep -q "Applying to: *$" "$work/out/screen" || fail "$kind: answers were loaded: $(grep 'Applying to' "$work/out/screen")"
done

# Random bytes of the right length: loaded (no box), then random keys.
for seed in 1 2 3 4; do
  { cat "$work/load"; "$gen" $((100 + seed)) 600; } >"$work/keys"
  run random-$seed "$work/keys"
done
[ $failed = 0 ] && echo "every damaged saved file refused or survived"
exit $failed
