#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The terminal output in four terminal types (xterm-256color, tmux-256color,
# screen-256color, linux): for every screen of the replay set, the bytes the
# program writes against the least bytes of that type's own description (whose
# bytes are first replayed into tmux and checked cell by cell), and the
# instructions per key through the terminal against the same keys headless.
# Prints one table row per figure as "figure|ours|reference|ratio|goal"
# (scripts/bench.sh adds them to its table).
#
#   bash scripts/bench_terminals.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
keys=$root/bench/keys
prog=$build/vantoly
pty=$build/bench/bench_pty_run
screens=$build/bench/bench_screens_run
check=$build/bench/bench_capture_check
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh() {
  local d
  d=$(mktemp -d -p "$work")
  mkdir "$d/A" "$d/B"
  cp -a "$build/diskette/." "$d/A/"
  echo "$d"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
row() { echo "$1|$2|$3|$4|$5"; }

runs=("to_screen1.keys field_type.keys field_move.keys to_ssn.keys field_refuse.keys"
  "to_major.keys list_ops.keys" "to_city.keys list_ops.keys" "to_college.keys list_ops.keys")

# replay_screen MODE BYTES MODEL WORK WHAT: one screen's least bytes replayed into a
# tmux pane of a server of its own and compared cell by cell; WORK/result.N says 0
# (the same) or 1.
replay_screen() {
  local mode=$1 f=$2 model=$3 d=$4 what=$5 n sock now last i cursor
  n=${f##*.}
  sock=vantoly-bench-$$-$BASHPID-$n
  tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
    "stty raw -echo; printf '\\033[37;40m'; cat '$f'; sleep 30"
  last=""
  for i in $(seq 50); do
    sleep 0.04
    now=$(tmux -L "$sock" capture-pane -p -e -N 2>/dev/null)
    [ -n "$now" ] && [ "$now" = "$last" ] && break
    last=$now
  done
  tmux -L "$sock" capture-pane -p -e -N >"$d/capture.$n"
  cursor=$(tmux -L "$sock" display -p '#{cursor_x},#{cursor_y},#{cursor_flag}')
  tmux -L "$sock" kill-server 2>/dev/null || true
  if "$check" "$mode" "$model" "$d/capture.$n" "$cursor" >"$d/diff.$n"; then
    echo 0 >"$d/result.$n"
  else
    echo 1 >"$d/result.$n"
    echo "$what, round trip: screen $n differs:" >&2
    head -5 "$d/diff.$n" >&2
  fi
}

# term_rows TERM: the rows of one terminal type. The four types run side by side, and
# within each the screens four at a time: none of these figures is a time.
term_rows() {
  local term=$1 mode clear_seq checked bad first_ours first_least sum_ours sum_least worst
  local r largs pargs d d2 f n setup fo fl so sl w res
  mode=colours16
  [ "$term" = linux ] && mode=colours8
  clear_seq=$(infocmp -1 "$term" | sed -n 's/^\tclear=\(.*\),$/\1/p')
  checked=0 bad=0 first_ours=0 first_least=0 sum_ours=0 sum_least=0 worst=0
  for r in "${runs[@]}"; do
    largs=() pargs=()
    for k in $r; do largs+=("$keys/$k"); pargs+=(--keys "$keys/$k"); done
    d=$(fresh)
    mkdir "$d/replay"
    "$screens" --term "$term" --replay "$d/replay" "$d/A" "$d/B" "${largs[@]}" >"$d/least"
    # The least bytes of every screen, replayed into a tmux pane of their own.
    for f in "$d"/replay/bytes.*; do
      checked=$((checked + 1))
      while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
      replay_screen "$mode" "$f" "$d/replay/model.${f##*.}" "$d" "least bytes ($term) of $r" &
    done
    wait
    # A screen without a result (its check did not finish) counts as differing.
    for f in "$d"/replay/bytes.*; do
      n=${f##*.}
      res=$(cat "$d/result.$n" 2>/dev/null || echo 1)
      [ "$res" = 0 ] || bad=$((bad + 1))
    done
    d2=$(fresh)
    (cd "$d2/A" && "$pty" --term "$term" --raw "$d2/raw" "${pargs[@]}" -- "$prog" --drive-b "$d2/B") \
      >"$d2/ours"
    # The first frame is counted from the program's clear: what comes before it
    # sets the terminal up (and is counted in bench.sh's start-up row).
    setup=$(python3 -c '
import sys
raw = open(sys.argv[1], "rb").read()
clear = sys.argv[2].replace("\\E", "\x1b").encode()
i = raw.find(clear)
# The look the clear is made in comes just before it.
j = raw.rfind(b"\x1b[", 0, i) if i > 0 else -1
print(j if j >= 0 and raw[j:i].endswith(b"m") else max(i, 0))
' "$d2/raw" "$clear_seq")
    read -r fo fl so sl w < <(paste <(awk '$1=="start"{print $2} $1=="key"{print $5}' "$d2/ours") \
      <(awk '$1=="start"{print $2} $1=="key"{print $5}' "$d/least") |
      awk -v setup="$setup" 'NR==1 {fo=$1-setup; fl=$2; $1=fo}
        {so+=$1; sl+=$2; r=($2>0)?$1/$2:($1>0?99:1); if (r>w) w=r}
        END {printf "%d %d %d %d %.3f\n", fo, fl, so, sl, w}')
    first_ours=$((first_ours + fo)) first_least=$((first_least + fl))
    sum_ours=$((sum_ours + so)) sum_least=$((sum_least + sl))
    worst=$(awk -v a="$worst" -v b="$w" 'BEGIN {print (b > a) ? b : a}')
  done
  row "terminal output ($term): least bytes replayed into tmux that show the program's screen" \
    "$((checked - bad)) of $checked" "-" "-" "all"
  row "terminal output ($term): first frames of the replay set from the clear (bytes; reference: least bytes)" \
    "$first_ours" "$first_least" "$(ratio "$first_ours" "$first_least")" "<= 1.05"
  row "terminal output ($term): every screen of the replay set (bytes; reference: least bytes)" \
    "$sum_ours" "$sum_least" "$(ratio "$sum_ours" "$sum_least")" "<= 1.05"
  row "terminal output ($term): the worst screen of the replay set (ratio to its least bytes)" \
    "-" "-" "$(awk -v w="$worst" 'BEGIN {printf "%.2f", w}')" "<= 1.05"
}

terms=(xterm-256color tmux-256color screen-256color linux)
pids=()
for term in "${terms[@]}"; do
  term_rows "$term" >"$work/rows.$term" &
  pids+=($!)
done
wait "${pids[@]}"
for term in "${terms[@]}"; do cat "$work/rows.$term"; done

# Instructions per key through the terminal (xterm-256color, the pseudo-terminal)
# against the same keys headless: callgrind's counts over the keys alone.
instr_headless() {
  local d script
  d=$(fresh)
  script=$d/keys
  for k in "$@"; do
    cat "$k"
    echo
  done >"$script"
  (cd "$d/A" && valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$d/log" \
    "$prog" --keys "$script" --drive-b "$d/B" >/dev/null 2>&1 || true)
  awk '/Collected/ {gsub(",", "", $4); print $4}' "$d/log"
}
instr_terminal() {
  local d keyargs=() n=0
  d=$(fresh)
  for k in "$@"; do keyargs+=(--keys "$k"); n=$((n + 1)); done
  (cd "$d/A" && "$pty" --settle 300 "${keyargs[@]}" --measure $((n - 1)) -- valgrind \
    --tool=callgrind --callgrind-out-file="$d/cg" --log-file="$d/log" "$prog" --drive-b "$d/B" \
    >/dev/null)
  awk '/^summary:/ {print $2}' "$d/cg.1"
}
one_key() { printf '%s\n' "$1" >"$work/$2.keys"; echo "$work/$2.keys"; }
per_key() {
  local what=$1 n=$2
  shift 2
  local base=("${@:1:$#-1}") last=${!#}
  local t h0 h1
  t=$(instr_terminal "${base[@]}" "$last")
  h0=$(instr_headless "${base[@]}")
  h1=$(instr_headless "${base[@]}" "$last")
  local tk hk
  tk=$(awk -v a="$t" -v n="$n" 'BEGIN {printf "%.0f", a / n}')
  hk=$(awk -v a="$h1" -v b="$h0" -v n="$n" 'BEGIN {printf "%.0f", (a - b) / n}')
  row "$what: instructions per key through the terminal (reference: the same keys headless)" \
    "$tk" "$hk" "$(ratio "$tk" "$hk")" "<= 2"
}
per_key "key in a field, typing a letter" 11 "$keys/to_screen1.keys" "$keys/field_type.keys"
per_key "key in a field, moving between fields" 4 "$keys/to_screen1.keys" "$keys/field_type.keys" \
  "$keys/field_move.keys"
for list in to_major to_city to_college; do
  per_key "pick list ($list), opening (F2)" 1 "$keys/$list.keys" "$(one_key F2 f2)"
  printf 'F2\n' >"$work/open.keys"
  per_key "pick list ($list), PgDn" 1 "$keys/$list.keys" "$work/open.keys" "$(one_key PgDn pgdn)"
done
