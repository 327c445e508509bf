# SPDX-License-Identifier: MIT
# Helpers of the terminal tests: a private tmux server, the backend demo in a
# pane, waiting for frames, and comparing what the pane shows with the model.
# Sourced by terminal_test.sh, which sets: demo, check, work, conf, sock_base.

T() { tmux -L "$sock" "$@"; }

fail() {
  echo "FAIL: $*"
  exit 1
}

# start_pane COMMAND [ROWS]: runs COMMAND (a shell command line) in an 80 x 25 pane
# (80 x ROWS when given).
start_pane() {
  T -f "$conf" new-session -d -s app -x 80 -y "${2:-25}" "$1" || fail "tmux could not start"
}

# start_demo TERM LANG [VAR=VALUE...]: the backend demo with a clean environment
# (demo_args, when set, are passed to the demo).
# A shell stays in the pane after it and shows "demo exit STATUS" (tmux may drop
# what a pane's last process writes just before it ends).
start_demo() {
  local term=$1 lang=$2
  shift 2
  rm -f "$work/model" "$work/keys"
  start_pane "sh -c 'env -i PATH=/usr/bin:/bin TERM=$term LANG=$lang $* $demo $work/model $work/keys ${demo_args:-}; echo demo exit \$?; sleep 60'"
  wait_frame 0
}

# new_server: ends the pane's tmux server and uses a fresh one for the next pane
# (a server that is shutting down cannot take a new session at once).
servers=()
new_server() {
  [ -n "${sock:-}" ] && T kill-server 2>/dev/null
  sock=$sock_base-${#servers[@]}
  servers+=("$sock")
}
end_servers() {
  local s
  for s in "${servers[@]}"; do tmux -L "$s" kill-server 2>/dev/null; done
}

# wait_frame N: until the demo has read N keys and waits for the next one.
wait_frame() {
  local i
  for i in $(seq 300); do
    if [ -f "$work/model" ] && grep -qx "frame $1" "$work/model"; then
      return 0
    fi
    sleep 0.01
  done
  fail "the demo did not reach frame $1 (pane: $(T display -p -t app '#{pane_dead} #{pane_dead_status}'))"
}

# settle: until three captures in a row are the same.
settle() {
  local last="" same=0 now i
  for i in $(seq 60); do
    now=$(T capture-pane -p -e -N -t app)
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ $same -ge 3 ] && return 0
    else
      same=0
      last=$now
    fi
    sleep 0.03
  done
}

demo_pid() { sed -n 's/^pid //p' "$work/model"; }
frame() { sed -n 's/^frame //p' "$work/model"; }

# check_screen MODE: the pane shows the demo's model as MODE calls for.
check_screen() {
  settle
  T capture-pane -p -e -N -t app >"$work/capture"
  local cursor
  cursor=$(T display -p -t app '#{cursor_x},#{cursor_y},#{cursor_flag}')
  "$check" "$1" "$work/model" "$work/capture" "$cursor" || fail "the pane does not show the screen ($1)"
}

# wait_screen MODE: until the pane shows the demo's model as MODE calls for (the
# terminal redraws in its own time after a resize), at most about two seconds.
wait_screen() {
  local i cursor
  for i in $(seq 40); do
    T capture-pane -p -e -N -t app >"$work/capture"
    cursor=$(T display -p -t app '#{cursor_x},#{cursor_y},#{cursor_flag}')
    "$check" "$1" "$work/model" "$work/capture" "$cursor" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  check_screen "$1"
}

# press NAME... : sends each tmux key, waiting for the demo to log it.
press() {
  local k n
  for k in "$@"; do
    n=$(frame)
    T send-keys -t app "$k"
    wait_frame $((n + 1))
  done
}

# last_keys N: the last N keys the demo read, on one line.
last_keys() { tail -n "$1" "$work/keys" | tr '\n' ' ' | sed 's/ $//'; }

# expect_keys "NAME=HEX ...": each tmux key name arrives as the PC key code HEX.
expect_keys() {
  local pair name want got
  for pair in $1; do
    name=${pair%=*}
    want=${pair#*=}
    press "$name"
    got=$(last_keys 1)
    [ "$got" = "$want" ] || fail "key $name arrived as $got, expected $want (TERM=$term)"
  done
}

# wait_text TEXT: until the pane shows TEXT.
wait_text() {
  local i
  for i in $(seq 150); do
    T capture-pane -p -t app | grep -qF -- "$1" && return 0
    sleep 0.02
  done
  fail "the pane never showed '$1'"
}

# send_script_line LINE: sends the keys of one key-script line to the pane, one
# token at a time, each once the pane has taken the one before (a dialog throws
# away keys typed ahead of it).
send_script_line() {
  local rest=$1 token name count i
  while :; do
    rest=${rest#"${rest%%[![:space:]]*}"}
    [ -z "$rest" ] && return 0
    case $rest in
    \#*) return 0 ;;
    \"*)
      rest=${rest#\"}
      token=${rest%%\"*}
      rest=${rest#*\"}
      T send-keys -t app -l -- "$token"
      ;;
    *)
      token=${rest%%[[:space:]]*}
      rest=${rest#"$token"}
      name=${token%%\**}
      count=1
      [ "$name" != "$token" ] && count=${token#*\*}
      case $name in
      Esc) name=Escape ;;
      PgDn) name=NPage ;;
      PgUp) name=PPage ;;
      Shift-Tab) name=BTab ;;
      Del) name=DC ;;
      Ins) name=IC ;;
      Backspace) name=BSpace ;;
      esac
      for i in $(seq "$count"); do T send-keys -t app "$name"; done
      ;;
    esac
    sleep 0.06
    settle
  done
}
