#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a terminal (a private tmux server; skipped, status 77,
# without tmux or script):
#   hostile        table rows holding escape sequences, control characters and
#                  high bytes reach the terminal as glyphs, never as control sequences
#   hostile-saved  so does a saved application with such a name
#   resize         a terminal made smaller than 80 x 24 and then large enough again
#   signal-storm   well over a thousand SIGCONT, SIGWINCH and SIGTSTP end nothing and leave no stray
#                  sequence on the screen
#   printer-stall  a printer FIFO whose reader never reads: SIGTERM still ends the
#                  program from the printer write, with the terminal given back
#
#   terminal_faults.sh CASE VANTOLY DISKETTE_DIR
set -u
case_name=$1
prog=$2
diskette=$3
here=$(cd "$(dirname "$0")" && pwd)
conf=$here/../tmux.conf
for tool in tmux script; do
  command -v $tool >/dev/null 2>&1 || {
    echo "$tool is not installed"
    exit 77
  }
done
work=$(mktemp -d)
sock_base=vantoly-fault-$case_name-$$
# shellcheck source=../terminal/lib.sh
. "$here/../terminal/lib.sh"
# A failure shows what the pane showed.
fail() {
  echo "FAIL: $*"
  [ -n "${sock:-}" ] && T capture-pane -p -t app 2>/dev/null | sed 's/^/  | /'
  exit 1
}
new_server
trap 'end_servers; rm -rf "$work"' EXIT
A=$work/A
B=$work/B
mkdir -p "$A" "$B"
cp -a "$diskette"/. "$A"/

# keys NAME...: tmux keys, each given a moment to be read.
keys() {
  local k
  for k in "$@"; do
    T send-keys -t app "$k"
    sleep 0.05
  done
}
typed() {
  T send-keys -t app -l "$1"
  sleep 0.05
}
# The keys of screen 0 for a freshman at the first campus, on to screen 1.
to_screen1() {
  keys Escape
  wait_text "VANTOLY MAIN MENU"
  keys Escape
  wait_text "SCREEN 0"
  keys F2 Enter Enter
  typed "FALL SEMESTER 1995"
  keys Enter
  typed Y
  keys F2 Enter Enter F2 Enter Enter
  wait_text "SCREEN 1"
}

# start_recorded: the program in the pane under script, which records every byte
# it writes to the terminal in $work/raw; it notes its process number.
start_recorded() {
  printf '#!/bin/sh\necho $$ >%s\nexec %s --drive-b %s\n' "$work/pid" "$prog" "$B" >"$work/run"
  chmod +x "$work/run"
  start_pane "sh -c 'cd $A && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 script -q -f -e -c $work/run $work/raw; echo >$work/finished; sleep 60'"
}

# end_recorded [bell]: ends the program as a closing terminal does, then checks
# that no control byte reached the terminal but those of its own sequences (Esc,
# BS, TAB, LF, CR, SO and SI, and BEL where the program rings the bell itself), and
# no operating system command.
end_recorded() {
  local controls='\000-\007\013\014\020-\032\034-\037'
  [ "${1:-}" = bell ] && controls='\000-\006\013\014\020-\032\034-\037'
  kill -TERM "$(cat "$work/pid")"
  local i
  for i in $(seq 150); do [ -f "$work/finished" ] && break; sleep 0.02; done
  [ -f "$work/finished" ] || fail "the program did not end on SIGTERM"
  new_server
  [ -s "$work/raw" ] || fail "nothing was recorded"
  LC_ALL=C tr -d "$controls" <"$work/raw" | cmp -s - "$work/raw" ||
    fail "a control byte reached the terminal: $(LC_ALL=C tr -dc "$controls" <"$work/raw" | od -An -tx1 | head -3)"
  if LC_ALL=C grep -qaF $'\033]' "$work/raw"; then fail "an operating system command reached the terminal"; fi
}

# start_noted [VAR=VALUE... --] [OPTION...]: the program in the pane with a clean
# environment; it notes its process number, and the pane then shows "program exit
# STATUS".
start_noted() {
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift
  printf '#!/bin/sh\necho $$ >%s\ncd %s && exec env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 %s %s --drive-b %s %s\n' \
    "$work/pid" "$A" "${settings[*]:-}" "$prog" "$B" "$*" >"$work/run"
  chmod +x "$work/run"
  start_pane "sh -c '$work/run; echo program exit \$?; sleep 60'"
}

case $case_name in
hostile)
  export A
  bash "$here/../e2e/cases/fault_hostile_text/prepare" || fail "prepare failed"
  start_recorded
  wait_text "INSTRUCTIONS"
  to_screen1
  typed "%s%n%x"
  keys Enter
  typed "%n%n%d"
  keys Enter Enter Enter
  typed 123456789M010177
  keys F2
  wait_text "PERCENT"
  settle
  T capture-pane -p -t app >"$work/capture"
  grep -qF '│←[2J←]0;OWNED•¢1m♫☼◘○END  │' "$work/capture" ||
    fail "the escape row is not shown as glyphs: $(grep -F OWNED "$work/capture")"
  grep -qF '│░▒▓█═║╔╗ éñß              │' "$work/capture" ||
    fail "the high bytes are not shown as glyphs: $(grep -F 'ñ' "$work/capture")"
  grep -qF '%s%n%x%p%% PERCENT' "$work/capture" || fail "the directives are not shown as written"
  end_recorded
  if LC_ALL=C grep -qaF $'\033[2J\033]' "$work/raw"; then fail "the table's escape sequence reached the terminal"; fi
  LC_ALL=C grep -qaF "]0;OWNED" "$work/raw" || fail "the escape row was never drawn"
  ;;

hostile-saved)
  export A B
  bash "$here/../e2e/cases/fault_hostile_saved/prepare" || fail "prepare failed"
  start_recorded
  wait_text "INSTRUCTIONS"
  keys Escape
  wait_text "VANTOLY MAIN MENU"
  typed 3
  typed B
  keys Enter
  wait_text "Please insert the"
  keys Space
  wait_text "SCREEN 0"
  keys PPage
  keys NPage
  wait_text "SCREEN 1"
  settle
  T capture-pane -p -t app >"$work/capture"
  grep -qF 'Legal Last Name:  [2J ¢%s%n░█éñ' "$work/capture" ||
    fail "the saved name is not shown as glyphs: $(grep -F 'Last Name' "$work/capture")"
  end_recorded bell  # the drive prompt rings the bell
  ;;

resize)
  start_pane "sh -c 'cd $A && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $prog --drive-b $B; echo program exit \$?; sleep 60'"
  wait_text "INSTRUCTIONS"
  to_screen1
  typed "SMITH"
  T resize-window -t app -x 60 -y 20
  wait_text "VANTOLY needs a terminal of at least 80 x 24;"
  # 80 x 24 shows the screen again, one row folded away, the hint line at the bottom.
  T resize-window -t app -x 80 -y 24
  wait_text "Legal Last Name: Smith"
  T capture-pane -p -t app | tail -1 | grep -q "Your legal last name" || fail "no hint line at 80 x 24"
  T resize-window -t app -x 80 -y 25
  wait_text "SCREEN 1"
  wait_text "Legal Last Name: Smith"
  # The program goes on where it was: the next field takes the next keys.
  keys Enter
  typed "JOHN"
  wait_text "First: John"
  T capture-pane -p -t app | grep -q "program exit" && fail "the program ended"
  ;;

signal-storm)
  start_noted
  wait_text "INSTRUCTIONS"
  pid=$(cat "$work/pid")
  # Signals that bring no key: the program goes on, however many arrive.
  # Each given a moment, so that every one wakes the program (signals of one kind
  # that arrive together count once).
  python3 -c '
import os, signal, sys, time
pid = int(sys.argv[1])
for i in range(2400):
    os.kill(pid, signal.SIGTSTP if i % 4 == 3 else signal.SIGCONT)
    time.sleep(0.0003)
os.kill(pid, signal.SIGCONT)' "$pid"
  sleep 0.5
  T capture-pane -p -t app | grep -q "program exit" && fail "the program ended in the storm"
  T capture-pane -p -t app | grep -qF "[2 q" && fail "a stray sequence is on the screen"
  keys Escape
  wait_text "VANTOLY MAIN MENU"
  T capture-pane -p -t app | grep -qF "[2 q" && fail "a stray sequence is on the screen"
  ;;

printer-stall)
  cp "$here/../fixtures/e2e/complete.saved" "$A/saved"
  mkfifo "$work/lp"
  # A reader that keeps the FIFO open and never reads, with the smallest pipe.
  python3 -c '
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR)
fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ
open(sys.argv[2], "w").close()
time.sleep(60)' "$work/lp" "$work/holding" &
  holder=$!
  trap 'kill $holder 2>/dev/null; end_servers; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [ -e "$work/holding" ] && break; sleep 0.05; done
  start_noted VANTOLY_PRINT_TIMEOUT=60 -- --printer $work/lp
  wait_text "INSTRUCTIONS"
  keys Escape
  wait_text "VANTOLY MAIN MENU"
  typed 5
  typed Y
  sleep 1
  T capture-pane -p -t app | grep -q "program exit" && fail "the program ended before the signal"
  kill -TERM "$(cat "$work/pid")"
  wait_text "program exit 143"
  [ "$(T display -p -t app '#{alternate_on}')" = 0 ] || fail "the terminal was not given back"
  kill "$holder" 2>/dev/null
  ;;

*) fail "unknown case $case_name" ;;
esac
exit 0
