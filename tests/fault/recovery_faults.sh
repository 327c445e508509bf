#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The recovery copy and the save in a hostile or unlucky world, the real program run
# headless on real folders:
#   tmpfs-full   drive A: on a small tmpfs that fills up between two answers: the
#                newer copy goes to the state folder and the older one on A: goes; the
#                save takes the newer answers and removes every copy, and the next
#                start offers nothing
#   tmpfs-noroom a diskette too full for the pair even without the copy: the save
#                says so, and the copy is written again where it fits
#   tmpfs-room   a diskette with room for the new pair only without the recovery copy:
#                the copy's room is given to the save, which succeeds
#   sweep        EIO and ENOSPC injected (strace) at every system call of three
#                consecutive recovery-copy writes: no accepted answer is ever lost;
#                SIGKILL at each of them leaves one whole copy
#   two-saves    two programs saving onto one diskette at once: the pair on it is one
#                program's, and neither reports a save it did not make
#   two-users    a state folder another user may write: a copy planted there is never
#                offered, and the victim's copy is never written there (setpriv)
# Each case skips (77) only where the machine cannot do what it needs (no root for a
# mount or a second user, no strace).
#
#   recovery_faults.sh CASE VANTOLY DISKETTE_DIR
set -u
case_name=$1
prog=$2
diskette=$3
work=$(mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
skip() {
  echo "skipped: $*"
  exit 77
}
export XDG_STATE_HOME=$work/state HOME=$work/home
mkdir -p "$XDG_STATE_HOME" "$HOME" "$work/B"

# The answers of screen 0, and the main menu's exit and save.
printf '%s\n' 'Esc Esc "BELMARA STATE UNIVERSITY" Enter  # campus: copy 1' \
  'Enter "FALL SEMESTER 1995" Enter  # no alternate; the term: copy 2' \
  'Esc "7" "Y"  # exit and save the unfinished application' >"$work/answers.keys"
campus_keys=28  # the key read after the campus was accepted (its copy written)
term_first_key=29  # the first key of the term: the campus and the blank alternate taken
printf '%s\n' '"Y"  # restore' 'Esc "7" "Y"  # the instructions; exit and save' >"$work/restore.keys"

# run KEYS [VAR=VALUE...]: the program on drive A: $A; sets $status.
run() {
  local keys=$1
  shift
  (cd "$A" && env "$@" timeout 60 "$prog" --keys "$keys" --screen "$work/screen" \
    --drive-b "$work/B" >"$work/stdout" 2>"$work/stderr")
  status=$?
}

# run_stopped KEYS KEY: the program in the background, stopped (SIGSTOP) just before it
# reads key KEY; $pid is its process number once it has stopped.
run_stopped() {
  local keys=$1 at=$2 i
  rm -f "$work/pid"
  # Not under timeout(1), which continues a child that stops; a watchdog ends it
  # instead should it never end by itself.
  (cd "$A" && exec sh -c 'echo $$ >"$0"; exec env VANTOLY_TEST_KILL_AT_KEY="$1":19 "$2" --keys "$3" --screen "$4" --drive-b "$5"' \
    "$work/pid" "$at" "$prog" "$keys" "$work/screen" "$work/B" >"$work/stdout" 2>"$work/stderr") &
  waiter=$!
  for i in $(seq 200); do [ -s "$work/pid" ] && break; sleep 0.02; done
  pid=$(cat "$work/pid")
  (sleep 60; kill -KILL "$pid" 2>/dev/null) >/dev/null 2>&1 &
  watchdog=$!
  for i in $(seq 300); do
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = T ] && return 0
    sleep 0.02
  done
  fail "the program did not stop at key $at"
}
go_on() {
  kill -CONT "$pid"
  wait "$waiter"
  status=$?
  kill "$watchdog" 2>/dev/null
}

slot() { dd if="$1" bs=1 skip="$2" count="$3" 2>/dev/null | tr -d '\0'; }

small_tmpfs() {
  [ "$(id -u)" = 0 ] || skip "mounting a tmpfs needs root"
  A=$work/A
  mkdir -p "$A"
  mount -t tmpfs -o size=1m tmpfs "$A" 2>/dev/null || skip "no tmpfs can be mounted here"
  mounted=$A
  cp -a "$diskette"/. "$A"/
}
# fill_to KB: leaves about KB kilobytes free on drive A:.
fill_to() {
  local free
  free=$(df -k --output=avail "$A" | tail -1)
  [ "$free" -gt "$1" ] || fail "drive A: has only $free KB free"
  dd if=/dev/zero of="$A/filler" bs=1k count=$((free - $1)) status=none 2>/dev/null
}

case $case_name in
tmpfs-full)
  small_tmpfs
  fill_to 24
  run_stopped "$work/answers.keys" "$term_first_key"
  [ -f "$A/RECOVER.SAV" ] || fail "no copy on drive A: after the first answer"
  # The diskette fills up before the next answer is accepted...
  dd if=/dev/zero of="$A/filler2" bs=1k count=1000 status=none 2>/dev/null
  # ...and the student saves and leaves; the newer answers' copy went to the state
  # folder meanwhile, and the older one on drive A: with it.
  go_on
  grep -qF "Thank you for using VANTOLY" "$work/screen" ||
    fail "the save did not go through: $(grep -E '│ ' "$work/screen" | head -4)"
  grep -qa "FALL SEMESTER 1995" "$A/saved" || fail "the saved application lacks the newer answer"
  [ ! -e "$A/RECOVER.SAV" ] || fail "the older copy was left on drive A:"
  [ -z "$(ls "$XDG_STATE_HOME"/vantoly/*.SAV 2>/dev/null)" ] || fail "a copy was left in the state folder"
  # Room again, and a new start: nothing is offered, nothing replaces the save.
  rm -f "$A/filler" "$A/filler2"
  cp "$A/saved" "$work/saved.before"
  run "$work/restore.keys"
  grep -qF "Restore them?" "$work/screen" && fail "a copy was offered after the save"
  cmp -s "$A/saved" "$work/saved.before" || fail "the saved application changed"
  ;;

tmpfs-noroom)
  small_tmpfs
  cp "$(dirname "$0")/../fixtures/e2e/complete.saved" "$work/B/saved"
  printf '%s\n' 'Esc "3" "B" Enter Space  # load from drive B:' \
    'Esc "7"  # the main menu: exit and save onto A:' >"$work/load.keys"
  run_stopped "$work/load.keys" 7
  [ -f "$A/RECOVER.SAV" ] || fail "no copy on drive A: after the load"
  # Not even the copy's room makes enough.
  dd if=/dev/zero of="$A/filler" bs=1k count=1000 status=none 2>/dev/null
  go_on
  grep -qF "There is not enough room on the diskette in drive A:" "$work/screen" ||
    fail "the failed save does not say that the diskette is full: $(grep -E '│ ' "$work/screen" | head -4)"
  [ ! -e "$A/saved" ] && [ ! -e "$A/ovkapp.dat" ] || fail "a file of the failed save is on drive A:"
  # The answers are still kept: the copy was written again where it fits.
  copy=$(ls "$A/RECOVER.SAV" "$XDG_STATE_HOME"/vantoly/*.SAV 2>/dev/null | head -1)
  [ -n "$copy" ] || fail "no recovery copy after the failed save"
  cmp -l "$copy" "$work/B/saved" |
    awk '!(($2 == 0 && $3 == 40) || ($2 == 40 && $3 == 0)) { bad = 1 } END { exit bad }' ||
    fail "the recovery copy does not hold the answers loaded"
  ;;

tmpfs-room)
  small_tmpfs
  cp "$(dirname "$0")/../fixtures/e2e/complete.saved" "$work/B/saved"
  printf '%s\n' 'Esc "3" "B" Enter Space  # load from drive B:' \
    'Esc "7"  # the main menu: exit and save onto A:' >"$work/load.keys"
  # The loaded answers' copy is on drive A: when the program waits for the menu key.
  run_stopped "$work/load.keys" 7
  [ -f "$A/RECOVER.SAV" ] || fail "no copy on drive A: after the load"
  # Room for the pair only once the copy's blocks are given back.
  fill_to 12
  go_on
  grep -qF "Thank you for using VANTOLY" "$work/screen" || fail "the save did not go through (status $status): $(grep -E "│ " "$work/screen" | head -4)"
  # The answers loaded are the answers saved, but for blank padding.
  cmp -l "$A/saved" "$work/B/saved" |
    awk '!(($2 == 0 && $3 == 40) || ($2 == 40 && $3 == 0)) { bad = 1 } END { exit bad }' ||
    fail "the saved application is not the one loaded"
  [ -f "$A/ovkapp.dat" ] || fail "no submission file"
  ;;

sweep)
  command -v strace >/dev/null && strace -qq -o /dev/null true 2>/dev/null || skip "strace cannot trace here"
  A=$work/A
  mkdir -p "$A"
  cp -a "$diskette"/. "$A"/
  # Three answers, each a copy write; the kill comes at the menu key after them.
  printf '%s\n' 'Esc Esc "BELMARA STATE UNIVERSITY" Enter' 'Enter "FALL SEMESTER 1995" Enter' \
    '"Y" Esc' >"$work/three.keys"
  kill_at=$((campus_keys + 1 + 18 + 1 + 1))  # the Esc, once "Y" has been accepted
  # The reference run, with the same test hooks as the runs below (the answers are
  # written at the kill's key, so the system calls are counted alike): where the three
  # writes' system calls are.
  # Its folders are as deep as theirs ($work/run), so that resolving them takes as
  # many calls.
  ref=$work/ref
  mkdir -p "$ref/A" "$ref/state"
  cp -a "$diskette"/. "$ref/A"/
  (cd "$ref/A" && XDG_STATE_HOME=$ref/state VANTOLY_TEST_KILL_AT_KEY=$kill_at:9 \
    VANTOLY_TEST_ANSWERS_AT_KEY=$kill_at:$ref/answers \
    timeout 60 strace -qq -o "$work/trace" "$prog" --keys "$work/three.keys" \
    --drive-b "$work/B" >/dev/null 2>&1) 2>/dev/null
  first=$(grep -n 'RECOVER\.SAV\.vantoly-' "$work/trace" | head -1 | cut -d: -f1)
  last=$(grep -n 'rename(.*RECOVER\.SAV\.vantoly-.*RECOVER\.SAV"' "$work/trace" | sed -n 3p | cut -d: -f1)
  [ -n "$first" ] && [ -n "$last" ] || fail "three writes of the copy were not found"
  awk -v first="$first" -v last="$((last + 3))" '
    /^[a-z_0-9]+\(/ {
      name = substr($0, 1, index($0, "(") - 1); n[name]++
      if (NR >= first && NR <= last && name != "getrandom") print name, n[name]
    }' "$work/trace" >"$work/calls"
  count=$(wc -l <"$work/calls")
  [ "$count" -ge 15 ] || fail "only $count system calls in the three writes"
  runs=0
  first_copied=0  # past the rename that puts the first copy in place
  while read -r call nth; do
    for error in EIO ENOSPC; do
      runs=$((runs + 1))
      d=$work/run
      rm -rf "$d" && mkdir -p "$d/A" "$d/state"
      cp -a "$diskette"/. "$d/A"/
      (cd "$d/A" && XDG_STATE_HOME=$d/state VANTOLY_TEST_KILL_AT_KEY=$kill_at:9 \
        VANTOLY_TEST_ANSWERS_AT_KEY=$kill_at:$d/answers timeout 60 strace -qq -o /dev/null \
        -e inject="$call":error=$error:when="$nth" "$prog" --keys "$work/three.keys" \
        --drive-b "$work/B" >/dev/null 2>&1) 2>/dev/null
      [ -f "$d/answers" ] || fail "$call #$nth $error: the answers at the kill were not written"
      # The copy the next start offers: the newest of drive A:'s and the state folder's.
      found=""
      for c in "$d/A/RECOVER.SAV" "$d"/state/vantoly/*.SAV; do
        [ -f "$c" ] || continue
        if [ -z "$found" ] || [ "$c" -nt "$found" ]; then found=$c; fi
      done
      [ -n "$found" ] || fail "$call #$nth $error: no copy kept the answers"
      cmp -s "$found" "$d/answers" || fail "$call #$nth $error: the newest copy ($found) is not the answers accepted"
      # Never two copies where a removal could be made.
      [ -f "$d/A/RECOVER.SAV" ] && ls "$d"/state/vantoly/*.SAV >/dev/null 2>&1 &&
        [ "$call" != unlink ] && [ "$call" != unlinkat ] &&
        fail "$call #$nth $error: two copies were left"
    done
    # A kill at the same call: what is left is one whole copy (two only where the
    # removal of the older one was cut off), which the next start takes as it is.
    runs=$((runs + 1))
    rm -rf "$d" && mkdir -p "$d/A" "$d/state"
    cp -a "$diskette"/. "$d/A"/
    (cd "$d/A" && XDG_STATE_HOME=$d/state VANTOLY_TEST_KILL_AT_KEY=$kill_at:9 \
      VANTOLY_TEST_ANSWERS_AT_KEY=$kill_at:$d/answers timeout 60 strace -qq -o /dev/null \
      -e inject="$call":signal=KILL:when="$nth" "$prog" --keys "$work/three.keys" \
      --drive-b "$work/B" >/dev/null 2>&1) 2>/dev/null
    copies=0
    for c in "$d/A/RECOVER.SAV" "$d"/state/vantoly/*.SAV; do
      [ -f "$c" ] || continue
      copies=$((copies + 1))
      [ "$(stat -c %s "$c")" = 4691 ] || fail "$call #$nth KILL: a copy is not whole"
    done
    # Killed before the first copy was in place, there is none yet.
    [ $copies -ge 1 ] || [ $first_copied = 0 ] || fail "$call #$nth KILL: no copy kept the answers"
    [ "$call" = rename ] && first_copied=1
    [ $copies -le 1 ] || [ "$call" = unlink ] || [ "$call" = unlinkat ] || fail "$call #$nth KILL: two copies were left"
  done <"$work/calls"
  echo "$runs runs ($count system calls, EIO, ENOSPC and SIGKILL): every accepted answer kept"
  ;;

two-saves)
  A=$work/A
  mkdir -p "$A" "$work/B2"
  cp -a "$diskette"/. "$A"/
  # Two complete applications, another first name each, saved onto drive A: at once;
  # strace slows the first one's writes so that the two saves overlap.
  cp "$(dirname "$0")/../fixtures/e2e/complete.saved" "$work/B/saved"
  cp "$work/B/saved" "$work/B2/saved"
  printf 'Bea' | dd of="$work/B/saved" bs=1 seek=221 conv=notrunc status=none
  printf 'Zoe' | dd of="$work/B2/saved" bs=1 seek=221 conv=notrunc status=none
  printf '%s\n' 'Esc "3" "B" Enter Space' 'Esc "7"' >"$work/save.keys"
  command -v strace >/dev/null && strace -qq -o /dev/null true 2>/dev/null || skip "strace cannot trace here"
  for round in 1 2; do
    rm -f "$A/saved" "$A/ovkapp.dat"
    # The first program's writes are slowed so that its save lasts; the second starts
    # once the first has begun writing its pair.
    (cd "$A" && XDG_STATE_HOME=$work/s1 timeout 60 strace -qq -o /dev/null -e inject=fsync:delay_exit=300000 \
      "$prog" --keys "$work/save.keys" --screen "$work/screen1" --drive-b "$work/B" >/dev/null 2>&1; echo $? >"$work/status1") &
    one=$!
    for _ in $(seq 500); do ls -A "$A" | grep -q '^\.saved\.vantoly-' && break; sleep 0.01; done
    (cd "$A" && XDG_STATE_HOME=$work/s2 timeout 60 "$prog" --keys "$work/save.keys" --screen "$work/screen2" \
      --drive-b "$work/B2" >/dev/null 2>&1; echo $? >"$work/status2")
    wait "$one"
    saved_name=$(slot "$A/saved" 221 3)
    name_in_record=$(grep -aoE 'BEA|Bea|ZOE|Zoe' "$A/ovkapp.dat" | head -1)
    [ -n "$name_in_record" ] || fail "round $round: the submission file holds neither name"
    [ "${saved_name,,}" = "${name_in_record,,}" ] ||
      fail "round $round: saved of '$saved_name' beside ovkapp.dat of '$name_in_record'"
    s1=$(cat "$work/status1") s2=$(cat "$work/status2")
    # The second waited for the first: both saved, the second last.
    grep -qF "Thank you for using VANTOLY" "$work/screen1" && grep -qF "Thank you for using VANTOLY" "$work/screen2" ||
      fail "round $round: not both saved (statuses $s1 and $s2)"
    [ "${saved_name,,}" = zoe ] || fail "round $round: the pair is not the one saved last"
    ! grep -qF "Cannot create save file" "$work/screen1" "$work/screen2" || fail "round $round: a failed save"
  done
  echo "two saves at once: one pair, twice"
  ;;

two-users)
  [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null || skip "two user ids need root and setpriv"
  victim=4242
  other=4343
  A=$work/A
  mkdir -p "$A" "$work/vstate/vantoly" "$work/vout"
  cp -a "$diskette"/. "$A"/
  chown -R $victim "$A" "$work/B" "$work/vstate" "$work/vout"
  chmod 755 "$work" "$work/vstate"
  # The other user may write the victim's state folder and plants a copy there under
  # the name of the victim's diskette.
  chmod 777 "$work/vstate/vantoly"
  key=$(python3 -c '
import os, sys
h = 14695981039346656037
for c in os.path.realpath(sys.argv[1]).encode():
    h = ((h ^ c) * 1099511628211) % 2**64
print("%016x" % h)' "$A")
  cp "$(dirname "$0")/../fixtures/e2e/complete.saved" "$work/planted"
  printf 'Evil' | dd of="$work/planted" bs=1 seek=221 conv=notrunc status=none
  setpriv --reuid=$other --regid=$other --clear-groups cp "$work/planted" "$work/vstate/vantoly/$key.SAV" ||
    skip "setpriv cannot switch users here"
  chmod 600 "$work/vstate/vantoly/$key.SAV"
  # The victim runs from the hard disk (no drive A:), so the copy goes to the state
  # folder.
  printf '%s\n' '"Y"  # would restore a copy offered' 'Esc Esc "BELMARA STATE UNIVERSITY" Enter' >"$work/victim.keys"
  (cd "$A" && setpriv --reuid=$victim --regid=$victim --clear-groups env -i PATH=/usr/bin:/bin \
    HOME=$work XDG_STATE_HOME=$work/vstate VANTOLY_TEST_ANSWERS_AT_KEY=3:$work/vout/answers \
    timeout 60 "$prog" --keys "$work/victim.keys" \
    --screen "$work/vout/screen" --drive-b "$work/B" --hard-disk >"$work/stdout" 2>&1)
  [ -f "$work/vout/answers" ] || fail "the answers of the run were not written"
  grep -qa Evil "$work/vout/answers" && fail "the planted copy was loaded"
  grep -qF "is not private to you" "$work/stdout" || fail "nothing said why the state folder is not used: $(cat "$work/stdout")"
  cmp -s "$work/vstate/vantoly/$key.SAV" "$work/planted" || fail "the victim's answers were written into the shared folder"
  # Made private again, the folder takes the victim's copy, readable by the victim alone.
  chmod 700 "$work/vstate/vantoly"
  rm -f "$work/vstate/vantoly/$key.SAV"
  (cd "$A" && setpriv --reuid=$victim --regid=$victim --clear-groups env -i PATH=/usr/bin:/bin \
    HOME=$work XDG_STATE_HOME=$work/vstate timeout 60 "$prog" --keys "$work/victim.keys" \
    --screen "$work/vout/screen" --drive-b "$work/B" --hard-disk >"$work/stdout" 2>&1)
  [ "$(stat -c '%a %u' "$work/vstate/vantoly/$key.SAV" 2>/dev/null)" = "600 $victim" ] ||
    fail "the victim's copy is not 0600 and the victim's: $(stat -c '%a %u' "$work/vstate/vantoly/$key.SAV" 2>&1)"
  ;;

*) fail "unknown case $case_name" ;;
esac
exit 0
