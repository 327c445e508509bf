#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One file of the program diskette missing: the program starts, reports a missing
# code table in its error box by name and a missing hint file on the console, and
# survives walks through the screens with random keys after them. The build runs it
# once for every file of the diskette, each as a test of its own.
#
#   missing_files.sh VANTOLY DISKETTE_DIR KEY_FUZZ_SCRIPT FILE WALK...
set -u
prog=$1
diskette=$2
gen=$3
f=$4
shift 4
walks=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The code tables and fee tables read at start-up: each missing one is named in
# the error box.
start_up_tables=" CAMPUS.TXT CC.TXT CITIZEN.TXT CITY.TXT COUNTRY.TXT COUNTY.TXT CRED.TXT
 CRED_CD.TXT EOP_CC.TXT EOP_OVK.TXT ETHNIC.TXT INCOMED.TXT INCOMEI.TXT PARENTS.TXT
 SDEGREE.TXT STATE.TXT STULEVEL.TXT TERM_414.TXT TERM_QUA.TXT TERM_SEM.TXT TRM_414.TXT
 TRM_QUA.TXT TRM_SEM.TXT FEE1.TBL FEE2.TBL "
start_up_tables=" $(echo $start_up_tables) "
: >"$work/nokeys"
"$gen" 7 300 >"$work/random"

# run NAME KEYS: the program on a fresh copy of the diskette without NAME; leaves
# the screen, console and status in $work/out.
run() {
  rm -rf "$work/A" "$work/B" "$work/out"
  mkdir -p "$work/A" "$work/B" "$work/out"
  cp -a "$diskette"/. "$work/A"/
  rm -f "$work/A/$1"
  (cd "$work/A" && timeout 60 "$prog" --keys "$2" --screen "$work/out/screen" --drive-b "$work/B" \
    >"$work/out/stdout" 2>"$work/out/stderr")
  status=$?
  case $status in
    0 | 3) ;;
    124) fail "$1 missing, keys $(basename "$2"): no end within 60 s" ;;
    *) fail "$1 missing, keys $(basename "$2"): exit status $status" ;;
  esac
  if grep -qE 'Sanitizer|runtime error:' "$work/out/stderr"; then
    fail "$1 missing: $(grep -m1 -E 'Sanitizer|runtime error:' "$work/out/stderr")"
  fi
}

if [ ! -f "$diskette/$f" ]; then
  # Without it on the diskette its absence would prove nothing.
  echo "FAIL: $f is not on the diskette $diskette"
  exit 1
fi
run "$f" "$work/nokeys"
box=0
case $start_up_tables in *" $f "*) box=1 ;; esac
if [ $box = 1 ]; then
  grep -qF "Error reading data table." "$work/out/screen" && grep -qF "$f" "$work/out/screen" ||
    fail "$f missing: the start-up screen does not name it: $(head -25 "$work/out/screen" | grep -v '^ *$' | head -3)"
elif grep -qF "Error reading data table." "$work/out/screen"; then
  fail "$f missing: a table error at start-up"
fi
if [ "$f" = instruct.txt ]; then
  grep -qF "cannot open instructions" "$work/out/screen" || fail "instruct.txt missing: no box"
  box=1
fi
if [ "$f" = helpline.txt ]; then
  [ "$(grep -c '' "$work/out/stdout")" -gt 2 ] || fail "helpline.txt missing: nothing on the console"
fi
for walk in "${walks[@]}"; do
  [ -f "$walk" ] || continue
  # The box at start-up takes one key before the walk begins.
  { [ $box = 1 ] && echo Enter; cat "$walk" "$work/random"; } >"$work/keys"
  run "$f" "$work/keys"
done
[ $failed = 0 ] && echo "$f missing: the program starts and survives ${#walks[@]} walks"
exit $failed
