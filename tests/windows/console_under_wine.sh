#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows console backend under wine, in a real terminal (tmux): after each key
# the pane shows what the headless program shows for the same keys, character by
# character, in the same colours, with the cursor in the same place. The keys: the
# first frame, F1 help and Esc, the main menu, the F2 list with End and Home (sent as
# ESC [ F and ESC [ H, the forms wine's console reads), letters typed (an accented
# one among them), the Esc menu, and Ctrl-C,
# which is a key and never ends the program; a second program started on the same
# diskette meanwhile is told that one runs there. A second run leaves by the menu with
# status 0 and nothing of its screen left on the console. (Wine's terminal console
# does not draw the console's earlier text again when the program gives its own
# buffer up, as Windows does: that part is for a Windows machine to show.)
#
#   console_under_wine.sh VANTOLY VANTOLY_EXE DISKETTE_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
native=$1
exe=$2
diskette=$3
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed"; exit 77; }
WINE_WORK=$(mktemp -d)
socket=vantoly-wine-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; wine_done; rm -rf "$WINE_WORK"' EXIT
. "$here/wine_env.sh"
mkdir -p "$WINE_WORK/expected"
fail=0

T() { tmux -L "$socket" -f /dev/null "$@" 2>/dev/null; }

# start SESSION: the program in an 80 x 25 pane, after a line that marks what was
# there; the pane of the later calls is that one.
w=
start() {
  [ -n "$w" ] && T kill-session -t "$w"
  w=$1
  # Each run on a diskette of its own (a run that was cut off keeps a recovery copy).
  mkdir -p "$WINE_WORK/A.$w"
  cp -a "$diskette"/. "$WINE_WORK/A.$w"/
  T new-session -d -x 80 -y 25 -s "$w" \
    "cd '$WINE_WORK/A.$w' && echo BEFORE-THE-PROGRAM && WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all \
WINEDLLOVERRIDES='mscoree,mshtml=;explorer.exe=d' wine '$exe' --printer none; echo EXIT=\$?; sleep 600"
}

pane() { T capture-pane -e -p -t "$w" >"$WINE_WORK/pane"; T display -p -t "$w" '#{cursor_x} #{cursor_y} #{cursor_flag}' >"$WINE_WORK/cursor"; }

# expect NAME: waits (up to 30 s) until the pane shows the headless screen of the
# keys so far, then compares colours and cursor too.
keys=$WINE_WORK/keys
: >"$keys"
expect() {
  local name=$1 screen=$WINE_WORK/expected/$1
  # A drive of its own: the program under wine keeps its recovery copy on its drive.
  rm -rf "$WINE_WORK/headless"
  mkdir -p "$WINE_WORK/headless"
  cp -a "$diskette"/. "$WINE_WORK/headless"/
  (cd "$WINE_WORK/headless" && "$native" --keys "$keys" --screen "$screen" >/dev/null 2>&1)
  for _ in $(seq 150); do
    pane || break
    python3 "$here/pane_check.py" "$WINE_WORK/pane" "$WINE_WORK/cursor" "$screen" text >/dev/null && break
    sleep 0.2
  done
  sleep 0.3
  pane
  if python3 "$here/pane_check.py" "$WINE_WORK/pane" "$WINE_WORK/cursor" "$screen" >"$WINE_WORK/why"; then
    echo "$name: as the headless program shows it"
  else
    echo "--- $name differs:"
    cat "$WINE_WORK/why"
    fail=1
  fi
}

# step KEY_SCRIPT_LINE TMUX_KEYS...: the key sent to the pane and added to the script.
step() {
  local line=$1
  shift
  echo "$line" >>"$keys"
  T send-keys -t "$w" "$@"
}

start first
expect first-frame
step F1 F1
expect f1-help
step Esc Escape
expect help-closed
step Esc Escape
expect main-menu
step Esc Escape
expect screen-0
step F2 F2
expect f2-list
step End -H 1b 5b 46
expect list-end
step Home -H 1b 5b 48
expect list-home
step Esc Escape
expect list-closed
# Typed characters: ASCII, and an accented letter through code page 437.
step '"Bé"' -l 'Bé'
expect typed-accented-letter
step Esc Escape
expect esc-menu
step C-C C-c
expect ctrl-c-is-a-key

# A second program on the same diskette while this one runs: told so, and it keeps no
# recovery copy of its own (the lock is the first program's file, opened unshared).
: >"$WINE_WORK/none.keys"
(cd "$WINE_WORK/A.$w" && timeout 60 bash -c 'wine_run "$@"' _ "$exe" --keys "$WINE_WORK/none.keys" \
  --screen "$WINE_WORK/second.screen" >/dev/null 2>&1)
if grep -q "Another VANTOLY is running on this diskette" "$WINE_WORK/second.screen" 2>/dev/null; then
  echo "second program: told that another one runs on the diskette"
else
  echo "--- second program on the same diskette:"
  cat "$WINE_WORK/second.screen" 2>/dev/null | head -25
  fail=1
fi

# Leaving: the console shows again what it showed before the program.
start second
: >"$keys"
expect second-start
T send-keys -t "$w" Escape
sleep 1
T send-keys -t "$w" 7
sleep 1
T send-keys -t "$w" Enter
for _ in $(seq 100); do
  T has-session -t "$w" || break
  T capture-pane -p -t "$w" | grep -q '^EXIT=' && break
  sleep 0.2
done
T capture-pane -p -t "$w" >"$WINE_WORK/after"
if grep -q 'EXIT=0$' "$WINE_WORK/after" && ! grep -q '[═║│─]' "$WINE_WORK/after" &&
  ! grep -qi 'vantoly\|application' "$WINE_WORK/after"; then
  echo "leaving: status 0, nothing of the program's screen left"
else
  echo "--- leaving: the console after the program:"
  cat "$WINE_WORK/after"
  fail=1
fi
exit $fail
