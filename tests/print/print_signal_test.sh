#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A hang-up or termination while the student copy waits for a print command that
# never ends still ends the program at once, terminal given back, status 128 + the
# signal, and the print command (with what it started) is ended too. Skips (status
# 77) without tmux.
#
#   print_signal_test.sh VANTOLY DISKETTE_DIR SOURCE_DIR
set -u
prog=$1
diskette=$2
source=$3
command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux is not installed"; exit 77; }
work=$(mktemp -d)
socket=vantoly_print_signal_$$
T() { tmux -L "$socket" -f "$source/tests/tmux.conf" "$@"; }
trap 'T kill-server 2>/dev/null; pkill -f "sleep 97.53$$" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

wait_text() {  # wait_text TEXT: until the pane shows it (10 s at most)
  for _ in $(seq 200); do
    T capture-pane -p -t p 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the terminal never showed '$1': $(T capture-pane -p -t p 2>/dev/null | head -20)"
  return 1
}

for signal in TERM HUP; do
  run=$work/$signal
  mkdir -p "$run"
  cp -a "$diskette"/. "$run"/
  # The application saved on the diskette is the copy printed.
  cp "$(dirname "$0")/../fixtures/e2e/complete.saved" "$run/saved"
  # The command starts a child of its own and never reads or ends.
  printf '#!/bin/sh\nsleep 97.53%s &\nexec sleep 97.53%s\n' "$$" "$$" >"$work/never"
  chmod +x "$work/never"
  T new-session -d -s p -x 80 -y 25 \
    "cd '$run' && echo \$\$ >'$run/shell' && env TERM=tmux-256color LANG=C.UTF-8 VANTOLY_PRINT_TIMEOUT=60 '$prog' --printer '|$work/never'; echo \$? >'$run/status'" ||
    { fail "tmux could not start"; break; }
  wait_text "INSTRUCTIONS" && T send-keys -t p Escape
  wait_text "MAIN MENU" && sleep 0.2 && T send-keys -t p 5
  wait_text "Print the application saved on this diskette?" && T send-keys -t p y
  wait_text "Printing..."
  for _ in $(seq 100); do pgrep -f "sleep 97.53$$" >/dev/null && break; sleep 0.05; done
  pid=$(pgrep -P "$(cat "$run/shell")" | head -1)
  start=$(date +%s%N)
  kill -s "$signal" "$pid"
  status=
  for _ in $(seq 150); do
    [ -s "$run/status" ] && status=$(cat "$run/status") && break
    sleep 0.02
  done
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" = "$expected" ] || fail "SIG$signal while printing: status '$status', expected $expected"
  [ "$took" -lt 1500 ] || fail "SIG$signal while printing: the program took $took ms to end"
  sleep 0.2
  ! pgrep -f "sleep 97.53$$" >/dev/null || fail "SIG$signal while printing: the print command still runs"
  T kill-server 2>/dev/null
  echo "SIG$signal while printing: ended in $took ms with status $status"
done

[ $failures = 0 ] && echo "ok"
exit $((failures > 0))
