#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tests of the terminal backend in a private tmux server: what the pane shows,
# how keys arrive, resizing, signals, suspend, and the real program at start-up.
#
#   terminal_test.sh CASE BACKEND_DEMO CAPTURE_CHECK VANTOLY DISKETTE_DIR
#
# Exit status 77 (skipped) when tmux is not installed.
set -u
case_name=$1
demo=$2
check=$3
prog=$4
diskette=$5
here=$(cd "$(dirname "$0")" && pwd)
conf=$here/../tmux.conf
command -v tmux >/dev/null 2>&1 || {
  echo "tmux is not installed"
  exit 77
}
work=$(mktemp -d)
sock_base=vantoly-test-$case_name-$$
# shellcheck source=lib.sh
. "$here/lib.sh"
new_server
trap 'end_servers; rm -rf "$work"' EXIT

# Every key of the PC key table, as tmux sends it, and the code it must become.
# Ctrl-Enter is Ctrl-J and Ctrl-Backspace is Ctrl-H in a terminal.
key_table="Up=4800 Down=5000 Left=4B00 Right=4D00 Home=4700 End=4F00 PPage=4900 NPage=5100
IC=5200 DC=5300 C-Left=7300 C-Right=7400 C-Home=7700 C-End=7500 F1=3B00 F2=3C00 BTab=0F00
Tab=0F09 Enter=1C0D C-j=1C0A BSpace=0E08 C-h=0E7F C-k=250B C-r=1312 C-t=1414 C-u=1615
C-y=1519 C-c=2E03 Escape=011B a=1E61 A=1E41 1=0231 Space=3920 ~=297E"

# One terminal type: the first screen, every key, text beyond ASCII, function keys
# that are not the program's, the screen after the key log changed, and the end.
terminal_type() {
  term=$1
  local mode=$2
  start_demo "$term" C.UTF-8
  check_screen "$mode"
  expect_keys "$key_table"
  # Characters beyond ASCII arrive as their code page 437 byte.
  local n
  n=$(frame)
  T send-keys -t app -l 'é½'
  wait_frame $((n + 2))
  [ "$(last_keys 2)" = "0082 00AB" ] || fail "é½ arrived as $(last_keys 2)"
  # F3, F7 (whose PC code is the program's menu code) and F12 are not keys here.
  n=$(frame)
  T send-keys -t app F3 F7 F12
  T send-keys -t app z
  wait_frame $((n + 1))
  [ "$(last_keys 1)" = "2C7A" ] || fail "F3 F7 F12 z arrived as $(last_keys 2)"
  check_screen "$mode"
  # The cursor shapes: hidden, then back.
  press H
  check_screen "$mode"
  press B
  check_screen "$mode"
  T send-keys -t app Q
  wait_text "demo exit 0"
  # The console line written while the screen was up appears after it ended.
  T capture-pane -p -t app | grep -qx "backend demo: ended by Q" || fail "the console line is missing"
}

case $case_name in
tmux-256color) terminal_type tmux-256color colours16 ;;
xterm-256color) terminal_type xterm-256color colours16 ;;
screen) terminal_type screen colours8 ;;
linux) terminal_type linux colours8 ;;

monochrome)
  # NO_COLOR set and not empty, and a terminal without colours, give the
  # monochrome look; an empty NO_COLOR does not.
  start_demo tmux-256color C.UTF-8 NO_COLOR=1
  check_screen monochrome
  new_server
  start_demo vt100 C.UTF-8
  check_screen monochrome
  new_server
  start_demo tmux-256color C.UTF-8 NO_COLOR=
  check_screen colours16
  new_server
  demo_args=--monochrome start_demo tmux-256color C.UTF-8
  check_screen monochrome
  ;;

raw-output)
  # Whatever the screen holds (it holds every byte from 0 to 255), no control
  # byte reaches the terminal but those of the terminal's own sequences (Esc,
  # the cursor moves BS, TAB, LF, CR, and SO and SI for its line characters).
  for lang in C.UTF-8 C; do
    rm -f "$work/raw" "$work/finished" "$work/model"
    start_pane "sh -c 'env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=$lang script -q -e -c \"$demo $work/model $work/keys\" $work/raw; echo >$work/finished; sleep 60'"
    wait_frame 0
    press Down
    T send-keys -t app Q
    for i in $(seq 150); do [ -f "$work/finished" ] && break; sleep 0.02; done
    [ -s "$work/raw" ] || fail "nothing was recorded ($lang)"
    LC_ALL=C tr -d '\000-\007\013\014\020-\032\034-\037' <"$work/raw" | cmp -s - "$work/raw" ||
      fail "a control byte reached the terminal ($lang): $(LC_ALL=C tr -dc '\000-\007\013\014\020-\032\034-\037' <"$work/raw" | od -An -tx1 | head -3)"
    new_server
  done
  ;;

narrow-locale)
  # Without a UTF-8 locale: the terminal's line characters and plain ASCII.
  start_demo tmux-256color C
  check_screen narrow
  press Down x
  check_screen narrow
  ;;

utf8-input)
  # Typed and pasted letters beyond ASCII, whatever the locale: UTF-8 is read as UTF-8,
  # a letter the PC lacks types its base letter, and nothing after an accented letter
  # or a character no PC has is lost.
  for lang in C C.UTF-8; do
    start_demo tmux-256color $lang
    n=$(frame)
    T send-keys -t app -l 'García'
    wait_frame $((n + 6))
    [ "$(last_keys 6)" = "2247 1E61 1372 2E63 00A1 1E61" ] ||
      fail "García arrived as $(last_keys 6) ($lang)"
    n=$(frame)
    T send-keys -t app -l 'Łø😀z'
    wait_frame $((n + 3))
    [ "$(last_keys 3)" = "264C 186F 2C7A" ] || fail "Łø😀z arrived as $(last_keys 3) ($lang)"
    new_server
  done
  ;;

resize)
  start_demo tmux-256color C.UTF-8
  T resize-window -t app -x 60 -y 20
  wait_text "VANTOLY needs a terminal of at least 80 x 24;"
  wait_text "this one is 60 x 20"
  wait_text "Press q to leave the program."
  # q asks first (the demo does not say whether answers would be lost); N stays.
  T send-keys -t app q
  wait_text "Leave without saving? N"
  T send-keys -t app n
  wait_text "Press q to leave the program."
  T resize-window -t app -x 79 -y 40
  wait_text "this one is 79 x 40"
  # Keys typed while the screen cannot be seen are dropped.
  T send-keys -t app x y
  sleep 0.1
  # A larger terminal shows the screen at the top-left and nothing else.
  T resize-window -t app -x 100 -y 30
  wait_text " Terminal backend check"
  settle
  check_screen colours16
  T resize-window -t app -x 80 -y 25
  wait_screen colours16
  check_screen colours16
  press z
  [ "$(last_keys 1)" = "2C7A" ] && [ "$(wc -l <"$work/keys")" -eq 1 ] ||
    fail "keys typed under the notice reached the program: $(last_keys 3)"
  ;;

fold-24 | fold-24-transfer)
  # The real program on an 80 x 24 terminal: at each check point of two walks that
  # reach every screen, the menu, the instructions, a list, help and the save's
  # boxes, the pane shows what a headless run of the same keys shows, with one row
  # folded away, the hint line at the bottom and the cursor on the edited field.
  # fold-24 walks a freshman's application, fold-24-transfer a transfer student's:
  # two tests, so that they run side by side.
  fold_walk() { # fold_walk KEYS_FILE
    local line script=$work/script points=0 i ok
    : >"$script"
    rm -rf "$work/C" "$work/BC" && mkdir -p "$work/C" "$work/BC" && cp -a "$diskette"/. "$work/C"/
    start_pane "cd $work/C && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $prog --drive-b $work/BC; sleep 60" 24
    wait_text "INSTRUCTIONS"
    settle
    while IFS= read -r line; do
      if [[ $line =~ ^\#\>\ *([A-Za-z0-9_.-]+) ]]; then
        points=$((points + 1))
        rm -rf "$work/A" "$work/B" && mkdir -p "$work/A" "$work/B" && cp -a "$diskette"/. "$work/A"/
        (cd "$work/A" && timeout 20 "$prog" --keys "$script" --screen "$work/model" \
          --drive-b "$work/B" >/dev/null 2>&1)
        ok=0
        for i in $(seq 40); do
          T capture-pane -p -e -N -t app >"$work/capture"
          if "$check" colours16 "$work/model" "$work/capture" \
            "$(T display -p -t app '#{cursor_x},#{cursor_y},#{cursor_flag}')" 24 >"$work/diff"; then
            ok=1
            break
          fi
          sleep 0.05
        done
        [ $ok = 1 ] || fail "at ${BASH_REMATCH[1]} the 24-row pane does not show the screen: $(head -8 "$work/diff")"
        # The hint line, the screen's bottom row, is the pane's bottom row.
        [ "$(T capture-pane -p -t app | sed -n 24p | sed 's/ *$//')" = \
          "$(sed -n 25p "$work/model" | sed 's/ *$//')" ] || fail "at ${BASH_REMATCH[1]} the hint line is not at the bottom"
        continue
      fi
      printf '%s\n' "$line" >>"$script"
      send_script_line "$line"
    done <"$1"
    [ $points -ge 5 ] || fail "only $points check points in $1"
  }
  if [ "$case_name" = fold-24 ]; then
    fold_walk "$here/fold_freshman.keys"
  else
    fold_walk "$here/fold_transfer.keys"
  fi
  ;;

notice-leave)
  # At the size notice q (or Ctrl-C) and Y end the program; the real program with
  # nothing unsaved ends at once, with status 0, and gives the terminal back.
  start_demo tmux-256color C.UTF-8
  T resize-window -t app -x 70 -y 20
  wait_text "Press q to leave the program."
  T send-keys -t app C-c
  wait_text "Leave without saving? N"
  T send-keys -t app y
  wait_text "demo exit 0"
  new_server
  rm -rf "$work/A" "$work/B" && mkdir -p "$work/A" "$work/B" && cp -a "$diskette"/. "$work/A"/
  start_pane "cd $work/A && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $prog --drive-b $work/B; echo program exit \$?; sleep 30" 20
  wait_text "Press q to leave the program."
  T send-keys -t app q
  wait_text "program exit 0"
  [ "$(T display -p -t app '#{alternate_on}')" = 0 ] || fail "the screen stayed up after q"
  # With an answer given and not saved, the recovery copy keeps it: q leaves at once
  # too, and the copy is there for the next start.
  new_server
  rm -rf "$work/A" "$work/B" && mkdir -p "$work/A" "$work/B" && cp -a "$diskette"/. "$work/A"/
  start_pane "cd $work/A && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $prog --drive-b $work/B; echo program exit \$?; sleep 30"
  wait_text "INSTRUCTIONS"
  send_script_line 'Esc Esc "BELMARA STATE UNIVERSITY" Enter'
  wait_text "Alternate"
  T resize-window -t app -x 70 -y 20
  wait_text "Press q to leave the program."
  T send-keys -t app C-c
  wait_text "program exit 0"
  [ -f "$work/A/RECOVER.SAV" ] || fail "no recovery copy after leaving from the notice"
  grep -q "BELMARA STATE UNIVERSITY" "$work/A/RECOVER.SAV" || fail "the recovery copy lacks the campus"
  # Text typed into the field under the cursor and not yet left is in no copy: q
  # asks first, N stays with the text there, and Y leaves.
  new_server
  rm -rf "$work/A" "$work/B" && mkdir -p "$work/A" "$work/B" && cp -a "$diskette"/. "$work/A"/
  start_pane "cd $work/A && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $prog --drive-b $work/B; echo program exit \$?; sleep 30"
  wait_text "INSTRUCTIONS"
  send_script_line 'Esc Esc "BELMARA"'
  wait_text "OVK Applying to: BELMARA"
  T resize-window -t app -x 70 -y 20
  wait_text "Press q to leave the program."
  T send-keys -t app q
  wait_text "Leave without saving? N"
  T send-keys -t app n
  wait_text "Press q to leave the program."
  T resize-window -t app -x 80 -y 25
  wait_text "OVK Applying to: BELMARA"
  T resize-window -t app -x 70 -y 20
  wait_text "Press q to leave the program."
  T send-keys -t app q
  wait_text "Leave without saving? N"
  T send-keys -t app y
  wait_text "program exit 0"
  ;;

escape)
  # Esc alone is Esc; Esc with a pause of 150 ms before O P is Esc, O, P (the
  # wait for the rest of a sequence is far shorter; by default it is a second);
  # sent as one write, ESC O P is F1.
  start_demo tmux-256color C.UTF-8
  press Escape
  [ "$(last_keys 1)" = 011B ] || fail "Esc arrived as $(last_keys 1)"
  T send-keys -t app Escape
  sleep 0.15
  T send-keys -t app O P
  wait_frame 4
  [ "$(last_keys 3)" = "011B 184F 1950" ] || fail "Esc, pause, O P arrived as $(last_keys 3)"
  T send-keys -t app Escape O P
  wait_frame 5
  [ "$(last_keys 1)" = 3B00 ] || fail "ESC O P in one write arrived as $(last_keys 1)"
  # An escape sequence the program does not know (F5 with Ctrl) is dropped whole.
  T send-keys -t app -H 1b 5b 31 35 3b 35 7e
  T send-keys -t app z
  wait_frame 6
  [ "$(last_keys 1)" = 2C7A ] || fail "an unknown sequence left keys behind: $(last_keys 3)"
  ;;

signals)
  # HUP, INT, TERM and QUIT end the program with 128 + the signal and leave the
  # terminal as it was; so does a crash (SEGV), with the crash's own status (139,
  # or 1 in a sanitizer build, whose own handler runs once the terminal is back).
  for sig in HUP:129 INT:130 TERM:143 QUIT:131 SEGV:139; do
    name=${sig%:*}
    want=${sig#*:}
    rm -f "$work/model" "$work/before" "$work/after" "$work/status"
    start_pane "sh -c 'ulimit -c 0; stty -g >$work/before; env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $demo $work/model $work/keys; echo \$? >$work/status; stty -g >$work/after; sleep 30'"
    wait_frame 0
    kill -s "$name" "$(demo_pid)"
    for i in $(seq 100); do [ -s "$work/after" ] && break; sleep 0.02; done
    got=$(cat "$work/status")
    [ "$got" = "$want" ] || { [ "$name" = SEGV ] && [ "$got" = 1 ]; } ||
      fail "SIG$name: status $got, expected $want"
    cmp -s "$work/before" "$work/after" || fail "SIG$name left the terminal modes changed"
    [ "$(T display -p -t app '#{alternate_on}#{cursor_flag}#{keypad_cursor_flag}')" = 010 ] ||
      fail "SIG$name left the screen, cursor or keypad changed"
    new_server
  done
  ;;

suspend)
  # Ctrl-Z under a shell with job control stops the program and gives the
  # terminal back; fg redraws the whole screen.
  start_pane "env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 PS1='ready\$ ' bash --norc --noprofile -i"
  wait_text 'ready$'
  T send-keys -t app -l "$demo $work/model $work/keys"
  T send-keys -t app Enter
  wait_frame 0
  press a
  T send-keys -t app C-z
  wait_text "Stopped"
  [ "$(T display -p -t app '#{alternate_on}')" = 0 ] || fail "the screen stayed up while stopped"
  T send-keys -t app -l "fg"
  T send-keys -t app Enter
  settle
  check_screen colours16
  [ "$(T display -p -t app '#{alternate_on}#{keypad_cursor_flag}')" = 11 ] ||
    fail "the screen or the keypad mode did not come back after fg"
  press b
  check_screen colours16
  [ "$(last_keys 2)" = "1E61 3062" ] || fail "keys around the suspend: $(last_keys 3)"
  # A stop sent from outside (kill -TSTP) does the same: after fg the whole
  # screen is back at once, before any key. So it is after SIGSTOP (not caught).
  for sig in TSTP STOP; do
    pid=$(demo_pid)
    kill -s $sig "$pid"
    for i in $(seq 150); do
      [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = T ] && break
      sleep 0.02
    done
    [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = T ] || fail "SIG$sig did not stop the demo"
    [ "$sig" = STOP ] || [ "$(T display -p -t app '#{alternate_on}')" = 0 ] ||
      fail "the screen stayed up while stopped by SIG$sig"
    T send-keys -t app C-l
    T send-keys -t app -l "clear; fg"
    T send-keys -t app Enter
    settle
    check_screen colours16
    [ "$(T display -p -t app '#{alternate_on}#{keypad_cursor_flag}')" = 11 ] ||
      fail "the screen or the keypad mode did not come back after SIG$sig and fg"
  done
  press c
  check_screen colours16
  [ "$(last_keys 3)" = "1E61 3062 2E63" ] || fail "keys around the stops: $(last_keys 4)"
  new_server
  # Where nothing can resume it (no job control), Ctrl-Z only redraws.
  start_demo tmux-256color C.UTF-8
  T send-keys -t app C-z
  press a
  check_screen colours16
  [ "$(last_keys 1)" = 1E61 ] || fail "after Ctrl-Z without job control: $(last_keys 2)"
  ;;

no-terminal)
  # Without a terminal the backend refuses clearly instead of drawing into a pipe.
  env TERM=xterm "$demo" "$work/model" "$work/keys" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  [ $status = 1 ] || fail "status $status without a terminal"
  grep -q "needs a terminal" "$work/err" || fail "no message without a terminal: $(cat "$work/err")"
  env TERM=no-such-terminal script -q -e -c "$demo $work/model $work/keys" /dev/null \
    </dev/null >"$work/out" 2>&1
  grep -q "cannot use the terminal type 'no-such-terminal'" "$work/out" ||
    fail "an unknown TERM: $(cat "$work/out")"
  # Without TERM at all the message says so, rather than naming an empty type.
  env -u TERM script -q -e -c "env -u TERM $demo $work/model $work/keys" /dev/null \
    </dev/null >"$work/out" 2>&1
  grep -q "TERM is not set" "$work/out" || fail "TERM unset: $(cat "$work/out")"
  # A terminal that cannot place the cursor would show a blank screen: refused too.
  env TERM=dumb script -q -e -c "$demo $work/model $work/keys" /dev/null </dev/null >"$work/out" 2>&1
  status=$?
  [ $status = 1 ] || fail "status $status with TERM=dumb"
  grep -q "the terminal type 'dumb' cannot place the cursor" "$work/out" ||
    fail "TERM=dumb: $(cat "$work/out")"
  ;;

startup)
  # The real program: a headless run with no keys and a run in a terminal show
  # the same. A run that ends during start-up (as when the program diskette is
  # write-protected) leaves the terminal untouched: not one control sequence.
  same_in_terminal() { # same_in_terminal LABEL: runs in $work/A (headless), $work/C
    local label=$1 headless status
    : >"$work/nokeys"
    (cd "$work/A" && timeout 20 "$prog" --keys "$work/nokeys" --screen "$work/model" \
      --drive-b "$work/B" >"$work/headless.out" 2>/dev/null)
    headless=$?
    if [ $headless = 3 ]; then
      start_pane "cd $work/C && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $prog --drive-b $work/B"
      for i in $(seq 100); do
        sleep 0.03
        [ "$(T display -p -t app '#{alternate_on}')" = 1 ] && break
      done
      check_screen colours16
      new_server
    else
      (cd "$work/C" && env TERM=tmux-256color LANG=C.UTF-8 script -q -e \
        -c "$prog --drive-b $work/B" /dev/null </dev/null >"$work/tty.out" 2>&1)
      status=$?
      [ $status = $headless ] || fail "$label: status $status in a terminal, $headless headless"
      if grep -q $'\033' "$work/tty.out"; then fail "$label: the terminal was written to"; fi
      [ "$(tr -d '\r' <"$work/tty.out")" = "$(cat "$work/headless.out")" ] ||
        fail "$label: the console differs: $(cat -v "$work/tty.out")"
    fi
  }
  fresh_drives() {
    rm -rf "$work/A" "$work/B" "$work/C"
    mkdir -p "$work/A" "$work/B" "$work/C"
    [ -d "$diskette" ] && cp -a "$diskette"/. "$work/A"/ && cp -a "$diskette"/. "$work/C"/
  }
  fresh_drives
  same_in_terminal "the bundled diskette"
  # DISKETTE.MRK cannot be written: a folder of that name is in its way (a
  # read-only folder would not stop a test that runs as root).
  fresh_drives
  for d in A C; do rm -rf "$work/$d/DISKETTE.MRK" && mkdir "$work/$d/DISKETTE.MRK"; done
  same_in_terminal "a write-protected diskette"
  ;;

program-*)
  # The real program in each terminal type: after typing, moving between fields,
  # opening and moving in pick lists and changing screens, the pane shows cell
  # by cell what a headless run of the same keys shows.
  term=${case_name#program-}
  mode=colours16
  extra=""
  case $term in
  screen | linux) mode=colours8 ;;
  monochrome) term=tmux-256color mode=monochrome extra="NO_COLOR=1" ;;
  vt100) mode=monochrome ;;
  esac
  rm -rf "$work/T" "$work/TB"
  mkdir -p "$work/T" "$work/TB"
  cp -a "$diskette"/. "$work/T"/
  start_pane "cd $work/T && env -i PATH=/usr/bin:/bin TERM=$term LANG=C.UTF-8 $extra $prog --drive-b $work/TB"
  # Each step: the keys as a key script, then as tmux sends them ('|' between
  # separate sends; text after 'text:' is typed as it stands).
  steps=(
    "|"
    "Esc|Escape"
    "Esc|Escape"
    "F2|F2"
    "Down Down|Down|Down"
    "Enter Enter|Enter|Enter"
    "\"FALL SEMESTER 1995\" Enter \"Y\"|text:FALL SEMESTER 1995|Enter|text:Y"
    "F2|F2"
    "Down PgDn End|Down|NPage|End"
    "\"M\"|text:M"
    "Enter Enter F2 Enter Enter|Enter|Enter|F2|Enter|Enter"
    "\"SMITHSONIAN\" Enter Up|text:SMITHSONIAN|Enter|Up"
    "Enter \"John\" Enter Enter Enter \"12345\" Enter|Enter|text:John|Enter|Enter|Enter|text:12345|Enter"
  )
  script=$work/steps.keys
  : >"$script"
  n=0
  for step in "${steps[@]}"; do
    n=$((n + 1))
    echo "${step%%|*}" >>"$script"
    rest=${step#*|}
    IFS='|' read -r -a sends <<<"$rest"
    for k in "${sends[@]}"; do
      [ -z "$k" ] && continue
      if [ "${k#text:}" != "$k" ]; then
        T send-keys -t app -l "${k#text:}"
      else
        T send-keys -t app "$k"
      fi
      # Esc alone is told apart from a sequence by a pause.
      sleep 0.06
    done
    rm -rf "$work/H" "$work/HB"
    mkdir -p "$work/H" "$work/HB"
    cp -a "$diskette"/. "$work/H"/
    (cd "$work/H" && timeout 20 "$prog" --keys "$script" --screen "$work/model" --drive-b "$work/HB" \
      >/dev/null 2>&1)
    settle
    T capture-pane -p -e -N -t app >"$work/capture"
    cursor=("$(T display -p -t app '#{cursor_x},#{cursor_y},#{cursor_flag}')")
    # A vt100 cannot hide its cursor: only its screen is compared.
    [ "$term" = vt100 ] && cursor=()
    "$check" "$mode" "$work/model" "$work/capture" ${cursor[@]+"${cursor[@]}"} ||
      fail "step $n (${step%%|*}): the pane does not show the headless screen (TERM=$term $extra)"
  done
  ;;

help-fifo)
  # child_named PPID NAME: the process of that name the process PPID started.
  child_named() {
    local d
    for d in /proc/[0-9]*; do
      [ "$(cut -d' ' -f4 "$d/stat" 2>/dev/null)" = "$1" ] &&
        [ "$(cat "$d/comm" 2>/dev/null)" = "$2" ] && { echo "${d#/proc/}"; return; }
    done
  }
  # The real program with its help file a link to a FIFO that nobody writes (or to
  # the terminal itself): F1 waits on neither and says the file is not found; then
  # SIGTERM ends the program within a second, with 143, the terminal as it was.
  for target in fifo /dev/stdin; do
    rm -rf "$work/C" "$work/B" "$work/status" "$work/before" "$work/after"
    mkdir -p "$work/C" "$work/B"
    [ -d "$diskette" ] && cp -a "$diskette"/. "$work/C"/
    rm -f "$work/C/OVKHELP.HLP"
    if [ $target = fifo ]; then
      mkfifo "$work/help.fifo"
      ln -s "$work/help.fifo" "$work/C/OVKHELP.HLP"
    else
      ln -s $target "$work/C/OVKHELP.HLP"
    fi
    start_pane "sh -c 'stty -g >$work/before; cd $work/C && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $prog --drive-b $work/B; echo \$? >$work/status; stty -g >$work/after; sleep 30'"
    for i in $(seq 150); do
      [ "$(T display -p -t app '#{alternate_on}')" = 1 ] && break
      sleep 0.02
    done
    wait_text "Lorvane State University"
    T send-keys -t app F1
    wait_text "Help file not found"
    pid=$(child_named "$(T display -p -t app '#{pane_pid}')" vantoly)
    [ -n "$pid" ] || fail "$target: the program is not running"
    start=$(date +%s%N)
    kill -s TERM "$pid"
    for i in $(seq 100); do [ -s "$work/after" ] && break; sleep 0.01; done
    elapsed=$((($(date +%s%N) - start) / 1000000))
    [ -s "$work/after" ] || fail "$target: SIGTERM did not end the program"
    [ $elapsed -le 1000 ] || fail "$target: the program took $elapsed ms to end"
    [ "$(cat "$work/status")" = 143 ] || fail "$target: status $(cat "$work/status"), expected 143"
    cmp -s "$work/before" "$work/after" || fail "$target: the terminal modes were left changed"
    [ "$(T display -p -t app '#{alternate_on}')" = 0 ] || fail "$target: the screen was left up"
    rm -f "$work/help.fifo"
    new_server
  done
  ;;

hangup-recovery)
  # The real program in a terminal that goes away (SIGHUP) after an answer has been
  # accepted: the recovery copy on drive A: holds it, and the next start offers it
  # back; Y restores it on the campus screen.
  rm -rf "$work/A" "$work/B" "$work/state" "$work/status"
  mkdir -p "$work/A" "$work/B"
  [ -d "$diskette" ] && cp -a "$diskette"/. "$work/A"/
  start_pane "sh -c 'cd $work/A && env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 XDG_STATE_HOME=$work/state $prog --drive-a $work/A --drive-b $work/B; echo \$? >$work/status; sleep 30'"
  wait_text "Lorvane State University"
  T send-keys -t app Escape
  wait_text "VANTOLY MAIN MENU"
  T send-keys -t app Escape
  wait_text "OVK Applying to:"
  T send-keys -t app -l "BELMARA STATE UNIVERSITY"
  T send-keys -t app Enter
  for i in $(seq 150); do [ -f "$work/A/RECOVER.SAV" ] && break; sleep 0.02; done
  [ -f "$work/A/RECOVER.SAV" ] || fail "no recovery copy after an answer was accepted"
  pid=$(pgrep -P "$(T display -p -t app '#{pane_pid}')" -x vantoly)
  [ -n "$pid" ] || fail "the program is not running"
  kill -s HUP "$pid"
  for i in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.02; done
  [ "$(cat "$work/status")" = 129 ] || fail "SIGHUP: status $(cat "$work/status"), expected 129"
  [ "$(stat -c %s "$work/A/RECOVER.SAV")" = 4691 ] || fail "the copy is not a whole record"
  head -c 24 "$work/A/RECOVER.SAV" | grep -q "BELMARA STATE UNIVERSITY" ||
    fail "the copy does not hold the campus"
  printf '"Y"\nEsc\nEsc\n' >"$work/restore.keys"
  (cd "$work/A" && XDG_STATE_HOME=$work/state "$prog" --keys "$work/restore.keys" \
    --screen "$work/restored" --drive-a "$work/A" --drive-b "$work/B" >/dev/null 2>&1)
  grep -q "OVK Applying to: BELMARA STATE UNIVERSITY" "$work/restored" ||
    fail "Y did not restore the campus"
  new_server
  ;;

*)
  echo "unknown case $case_name"
  exit 2
  ;;
esac
echo "ok $case_name"
