#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The kill test of one student walk: the walk is killed (SIGKILL, and SIGHUP at a
# few keys) just before the program reads one of many keys chosen at random (seeded,
# so every run picks the same ones); the program is started again on the same folders
# and the restore question answered Y; the application it then saves must hold the
# answers accepted before the kill. At a few keys the question is answered N instead,
# which must leave no recovery copy behind.
#
#   kill_test.sh STUDENT_DIR VANTOLY DISKETTE_DIR DECODER COUNT_KEYS
#
# The answers accepted at the kill come from the program itself: a test hook writes
# them as a saved file when the program is about to wait for that key. The recovery
# copy left by the kill must be exactly that file, and the application restored from
# it and saved must hold the same answers (trailing blanks aside, which the program's
# completeness checks cut from answers when it saves).
set -u
student=$1
prog=$2
diskette=$3
decoder=$4
count_keys=$5
name=$(basename "$student")
walk=$student/walk
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

kills=25        # SIGKILL at this many keys
hangups=3       # and SIGHUP at this many
refusals=3      # the question answered N after this many of the kills
keys=$("$count_keys" "$walk") || exit 1
# The same keys on every run: the seed is the student's name.
RANDOM=$(printf '%s' "$name" | cksum | cut -d' ' -f1)
declare -A chosen=()
points=()
while [ ${#points[@]} -lt $((kills + hangups)) ] && [ ${#points[@]} -lt "$keys" ]; do
  k=$(( (RANDOM * 32768 + RANDOM) % keys + 1 ))
  [ -n "${chosen[$k]:-}" ] && continue
  chosen[$k]=1
  points+=("$k")
done

printf '"Y"\nEsc\n"7"\n"YYYYYY"\n' >"$work/restore"   # restore, instructions, exit and save
printf '"N"\n' >"$work/refuse"

# The answers of a saved file as the reader prints them, blank padding cut and blank
# answers left out.
answers() {
  "$decoder" saved "$1" | sed -E 's/ +"$/"/' | grep -v '^[^ ]* ""$'
}
# True when the saved file holds no answer of the student's (the payment method is
# set by the menu itself).
no_answers() {
  ! answers "$1" | grep -qv -e '^length ' -e '^payment_method '
}
leftovers() {  # temporary or set-aside files of the recovery copy in a folder
  find "$1" -maxdepth 1 \( -name '.RECOVER.SAV.*' -o -name 'RECOVER.SAV.bad' \) | grep -q .
}

# one_kill INDEX KEY SIGNAL: prints nothing when all is well, else what went wrong.
one_kill() {
  local i=$1 k=$2 sig=$3 dir=$work/kill.$1 status expected=137
  [ "$sig" = 1 ] && expected=129
  mkdir -p "$dir/A" "$dir/B" "$dir/state"
  cp -a "$diskette"/. "$dir/A"/
  (cd "$dir/A" && XDG_STATE_HOME=$dir/state VANTOLY_TEST_KILL_AT_KEY=$k:$sig \
    VANTOLY_TEST_ANSWERS_AT_KEY=$k:$dir/answers \
    timeout 60 "$prog" --keys "$walk" --drive-b "$dir/B" >/dev/null 2>"$dir/stderr") 2>/dev/null
  status=$?
  if [ "$status" != "$expected" ]; then
    echo "key $k: the run ended with status $status, not by signal $sig"
    return
  fi
  [ -f "$dir/answers" ] || { echo "key $k: the answers at the kill were not written"; return; }
  if [ ! -e "$dir/A/RECOVER.SAV" ]; then
    # Nothing to recover: the answers were saved, or there were none yet.
    if no_answers "$dir/answers"; then return; fi
    local f
    for f in "$dir/A/saved" "$dir/B/saved"; do
      [ -f "$f" ] && cmp -s <(answers "$f") <(answers "$dir/answers") && return
    done
    echo "key $k: answers not saved were accepted but no recovery copy was kept"
    return
  fi
  if ! cmp -s "$dir/A/RECOVER.SAV" "$dir/answers"; then
    echo "key $k: the recovery copy does not hold the answers accepted at the kill"
    diff <(answers "$dir/answers") <(answers "$dir/A/RECOVER.SAV") | head -10
    return
  fi
  if [ "$i" -lt "$refusals" ]; then
    cp -a "$dir" "$dir.refused"
    (cd "$dir.refused/A" && XDG_STATE_HOME=$dir.refused/state timeout 60 "$prog" \
      --keys "$work/refuse" --drive-b "$dir.refused/B" >/dev/null 2>&1)
    if [ -e "$dir.refused/A/RECOVER.SAV" ] || leftovers "$dir.refused/A"; then
      echo "key $k: answered N, a recovery copy was left behind"
    fi
  fi
  rm -f "$dir/A/saved.before"
  [ -f "$dir/A/saved" ] && mv "$dir/A/saved" "$dir/A/saved.before"
  (cd "$dir/A" && XDG_STATE_HOME=$dir/state timeout 60 "$prog" --keys "$work/restore" \
    --drive-b "$dir/B" >/dev/null 2>"$dir/stderr.restore")
  status=$?
  if [ "$status" != 0 ]; then
    echo "key $k: the restoring run ended with status $status"
    cat "$dir/stderr.restore"
    return
  fi
  if [ ! -f "$dir/A/saved" ]; then
    echo "key $k: the restored application was not saved"
    return
  fi
  if ! cmp -s <(answers "$dir/A/saved") <(answers "$dir/answers"); then
    echo "key $k: the restored application, saved, differs from the answers at the kill"
    diff <(answers "$dir/answers") <(answers "$dir/A/saved") | head -20
    return
  fi
  if [ -e "$dir/A/RECOVER.SAV" ] || leftovers "$dir/A"; then
    echo "key $k: the recovery copy was left behind after the save"
  fi
}

fail=0
results=()
i=0
for k in "${points[@]}"; do
  sig=9
  [ "$i" -ge "$kills" ] && sig=1
  one_kill "$i" "$k" "$sig" >"$work/result.$i" &
  results+=("$work/result.$i")
  i=$((i + 1))
  # A few runs at a time.
  if (( i % 4 == 0 )); then wait; fi
done
wait
for r in "${results[@]}"; do
  if [ -s "$r" ]; then
    echo "--- $name: $(cat "$r")"
    fail=1
  fi
done
[ $fail = 0 ] && echo "$name: ${#points[@]} kills at keys ${points[*]} (of $keys): all answers kept"
exit $fail
