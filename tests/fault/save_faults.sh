#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A save of a complete application onto the program diskette, cut short at every
# system call it makes (SIGKILL injected with strace), and a full disk (ENOSPC) on
# the write of its second file. Afterwards, once the program has started again on
# the same folders, drive A: holds the old pair of files (saved, ovkapp.dat) or the
# new pair, byte for byte, never one of each, and no temporary file is left.
#
# A rename of the save that fails (EIO) stops it: the first leaves the old pair, a
# later one the new pair once the program has looked at the folder again. Whatever
# the cut, vantoly-read (when given) reads the folder as one application, never two.
#
#   save_faults.sh VANTOLY DISKETTE_DIR COMPLETE_SAVED [VANTOLY_READ]
set -u
prog=$1
diskette=$2
complete=$3
reader=${4:-}
if ! command -v strace >/dev/null || ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here: skipped"
  exit 77
fi
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
# A state folder of its own: what other runs leave in a shared one would change the
# number of system calls from one run to the next.
export HOME=$work/home XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_STATE_HOME" "$XDG_DATA_HOME"
# Every run starts from one copy of the program diskette, taken once: the reference
# runs and the kill runs must see the same data files, whatever happens meanwhile to
# the folder it came from.
mkdir -p "$work/diskette"
cp -a "$diskette"/. "$work/diskette"/
diskette=$work/diskette
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# The application saved before (the old pair) and the one saved now (the new
# pair): the same campus, another first name.
cp "$complete" "$work/old.saved"
cp "$complete" "$work/new.saved"
printf 'Bea' | dd of="$work/new.saved" bs=1 seek=221 conv=notrunc status=none
printf '%s\n' 'Esc' '"3" "B" Enter Space  # load from drive B:' 'Esc "7"  # the menu: exit and save' \
  >"$work/save.keys"
: >"$work/start.keys"  # start-up alone: the first key wait ends the run

# fresh [OLD_PAIR_DIR]: drive A: a copy of the program diskette (with the old pair
# when given), drive B: the application to load.
fresh() {
  rm -rf "$work/A" "$work/B"
  mkdir -p "$work/A" "$work/B"
  cp -a "$diskette"/. "$work/A"/
  [ $# -gt 0 ] && cp "$1"/saved "$1"/ovkapp.dat "$work/A"/
  cp "$work/new.saved" "$work/B/saved"
}

# run KEYS [strace options...]: the program on A: and B:; sets $status.
run() {
  local keys=$1
  shift
  if [ $# -gt 0 ]; then
    # A leak check at the end would stop the world with ptrace, which the tracer holds.
    (cd "$work/A" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 timeout 60 strace -qq -o "$work/trace" "$@" \
      "$prog" --keys "$keys" --screen "$work/screen" --drive-b "$work/B" >/dev/null 2>"$work/stderr") \
      2>/dev/null  # the shell's own word on a killed run
  else
    (cd "$work/A" && timeout 60 "$prog" --keys "$keys" --screen "$work/screen" --drive-b "$work/B" \
      >/dev/null 2>"$work/stderr")
  fi
  status=$?
}

leftovers() { ls -A "$work/A" | grep -E '^\.|^DISKETTE\.MRK\.' ; }
# one_application WHEN: the reader finds at most one saved application and one
# submission file on drive A: as it is now (the recovery copy a kill leaves aside).
one_application() {
  [ -n "$reader" ] || return 0
  local out
  out=$("$reader" -r --data "$diskette" "$work/A" 2>/dev/null | grep -v '/RECOVER\.SAV: ')
  [ "$(grep -c ': valid saved application' <<<"$out")" -le 1 ] &&
    [ "$(grep -c ': valid submission file' <<<"$out")" -le 1 ] ||
    fail "$1: vantoly-read finds more than one application: $(grep -E ': valid' <<<"$out" | tr '\n' ' ')"
}

# The old pair: a save of the old application onto a fresh diskette.
fresh
cp "$work/old.saved" "$work/B/saved"
run "$work/save.keys"
mkdir -p "$work/old"
cp "$work/A/saved" "$work/A/ovkapp.dat" "$work/old"/ || { echo "FAIL: no old pair"; exit 1; }
# The new pair, and the system calls of the save that makes it.
fresh "$work/old"
run "$work/save.keys" -e trace=all
mkdir -p "$work/new"
cp "$work/A/saved" "$work/A/ovkapp.dat" "$work/new"/ || { echo "FAIL: no new pair"; exit 1; }
cmp -s "$work/old/saved" "$work/new/saved" && fail "the two saved files are the same"
cmp -s "$work/old/ovkapp.dat" "$work/new/ovkapp.dat" && fail "the two submission files are the same"
cp "$work/trace" "$work/save.trace"

# The save's system calls: from the look at A: before its saved file is read (the
# second look at A:'s commit marker; the first is at start-up) to the folder sync
# after the marker is removed. Each is named by its system call and the number of
# that call's invocation in the run, as strace counts them for injection. getrandom
# is left out: the C library asks for random bits only now and then when it names a
# temporary file, so its count differs from run to run (a kill there is a kill at the
# next call that touches a file).
marker="$work/A/./.vantoly-commit\""
first=$(grep -nF "$marker" "$work/save.trace" | sed -n 2p | cut -d: -f1)
last=$(grep -nF "unlink(\"$work/A/./.vantoly-commit\"" "$work/save.trace" | cut -d: -f1)
if [ -z "$first" ] || [ -z "$last" ]; then
  echo "FAIL: the save's system calls were not found in the trace"
  exit 1
fi
last=$((last + 3))  # the folder sync after the marker's removal
awk -v first="$first" -v last="$last" '
  /^[a-z_0-9]+\(/ {
    name = substr($0, 1, index($0, "(") - 1)
    n[name]++
    if (NR >= first && NR <= last && name != "getrandom") print name, n[name]
  }' "$work/save.trace" >"$work/calls"
count=$(wc -l <"$work/calls")
[ "$count" -ge 30 ] || fail "only $count system calls in the save"

# A kill at each of them.
olds=0
news=0
while read -r call nth; do
  fresh "$work/old"
  run "$work/save.keys" -e trace=all -e "inject=$call:signal=SIGKILL:when=$nth"
  [ "$status" = 137 ] || { fail "$call #$nth: not killed (status $status)"; continue; }
  one_application "$call #$nth"
  run "$work/start.keys"
  [ "$status" = 3 ] || fail "$call #$nth: the start-up after the kill ended with $status"
  if cmp -s "$work/A/saved" "$work/old/saved" && cmp -s "$work/A/ovkapp.dat" "$work/old/ovkapp.dat"; then
    olds=$((olds + 1))
  elif cmp -s "$work/A/saved" "$work/new/saved" && cmp -s "$work/A/ovkapp.dat" "$work/new/ovkapp.dat"; then
    news=$((news + 1))
  else
    fail "$call #$nth: drive A: holds neither the old pair nor the new one"
  fi
  [ -z "$(leftovers)" ] || fail "$call #$nth: left behind: $(leftovers | tr '\n' ' ')"
done <"$work/calls"
echo "$count kills: $olds left the old pair, $news the new one"
[ $olds -gt 0 ] && [ $news -gt 0 ] || fail "the kills did not reach both sides of the commit"

# A full disk on the write of the second file, with an old pair and without one.
second=$(awk -v first="$first" '
  /^[a-z_0-9]+\(/ { name = substr($0, 1, index($0, "(") - 1); n[name]++ }
  NR > first && /\/\.ovkapp\.dat\.vantoly-[A-Za-z0-9]+"/ { seen = 1 }
  seen && name == "write" { print n["write"]; exit }' "$work/save.trace")
if [ -z "$second" ]; then
  fail "the write of the second file was not found"
else
  for before in old none; do
    if [ $before = old ]; then fresh "$work/old"; else fresh; fi
    run "$work/save.keys" -e trace=all -e "inject=write:error=ENOSPC:when=$second"
    [ "$status" = 3 ] || fail "ENOSPC ($before): status $status"
    grep -qF "Cannot create save file" "$work/screen" || fail "ENOSPC ($before): the failure is not shown"
    if [ $before = old ]; then
      cmp -s "$work/A/saved" "$work/old/saved" && cmp -s "$work/A/ovkapp.dat" "$work/old/ovkapp.dat" ||
        fail "ENOSPC: the old pair was not kept"
    else
      [ ! -e "$work/A/saved" ] && [ ! -e "$work/A/ovkapp.dat" ] || fail "ENOSPC: a file of the failed save is there"
    fi
    [ -z "$(leftovers)" ] || fail "ENOSPC ($before): left behind: $(leftovers | tr '\n' ' ')"
  done
fi

# A rename that fails: the first of the save's renames onto saved and ovkapp.dat, and
# the second.
renames=$(awk -v first="$first" '
  /^[a-z_0-9]+\(/ { name = substr($0, 1, index($0, "(") - 1); n[name]++ }
  NR > first && name == "rename" && /"[^"]*\/(saved|ovkapp\.dat)"\)/ { print n["rename"] }' "$work/save.trace")
set -- $renames
if [ $# -lt 2 ]; then
  fail "the renames of the pair were not found"
else
  for which in first second; do
    nth=$1
    [ $which = second ] && nth=$2
    fresh "$work/old"
    run "$work/save.keys" -e trace=all -e "inject=rename:error=EIO:when=$nth"
    [ "$status" = 3 ] || fail "EIO on the $which rename: status $status"
    grep -qF "Cannot create save file" "$work/screen" || fail "EIO on the $which rename: the failure is not shown"
    if [ $which = first ]; then
      cmp -s "$work/A/saved" "$work/old/saved" && cmp -s "$work/A/ovkapp.dat" "$work/old/ovkapp.dat" ||
        fail "EIO on the first rename: the old pair was not kept"
      [ -z "$(leftovers)" ] || fail "EIO on the first rename: left behind: $(leftovers | tr '\n' ' ')"
    fi
    one_application "EIO on the $which rename"
    run "$work/start.keys"
    if [ $which = second ]; then
      cmp -s "$work/A/saved" "$work/new/saved" && cmp -s "$work/A/ovkapp.dat" "$work/new/ovkapp.dat" ||
        fail "EIO on the second rename: the next start did not finish the new pair"
    fi
    [ -z "$(leftovers)" ] || fail "EIO on the $which rename, started again: left behind: $(leftovers | tr '\n' ' ')"
  done
fi

[ $failed = 0 ] && echo "every cut-short save left the old pair or the new one"
exit $failed
