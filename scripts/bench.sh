#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks and the program (build-bench/), runs every figure with its
# reference in the same run, and prints one table: figure, ours, reference, ratio,
# goal. BENCHMARKS.md explains each figure.
#
#   bash scripts/bench.sh [RUNS]     RUNS: timed repetitions for CPU times (default 11)
#   bash scripts/bench.sh --quick    one run of everything (no medians), the reader's
#                                    figures beside the rest: a check after a change
#                                    that every figure is still produced
#
# A key's output has ended once the program waits for the next key (bench_pty_run
# reads its state in /proc), not after a fixed quiet time; the checks by replaying
# into tmux run side by side; the CPU times run one at a time, each run of ours next
# to a run of its reference. Standard error says how long each part took.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the benchmarks need beyond what building needs (scripts/setup.sh lists both).
bash scripts/setup.sh --bench
root=$PWD
quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi
runs=${1:-11}
[ $quick = 0 ] || runs=1
case $runs in
  '' | *[!0-9]* | 0)
    echo "usage: bash scripts/bench.sh [--quick | RUNS]" >&2
    exit 2
    ;;
esac
began=$(date +%s)
part_began=$began
# part NAME: the start of a part of the run; says how long the one before took.
part() {
  local now
  now=$(date +%s)
  [ -z "${part_name:-}" ] || echo "  ($part_name: $((now - part_began)) s)" >&2
  part_name=$1
  part_began=$now
  [ -z "$1" ] || echo "measuring $1..." >&2
}
build=$root/build-bench
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOLY_BENCH=ON \
  -DVANTOLY_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
# The least-bytes reference is checked before it is used.
"$build/bench/bench_least_bytes_test" --gtest_brief=1 >&2
prog=$build/vantoly
minimal=$build/bench/bench_min_curses
pty=$build/bench/bench_pty_run
screens=$build/bench/bench_screens_run
check=$build/bench/bench_capture_check
keys=$root/bench/keys
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A key file: a name in bench/keys/, or a path.
keyfile() { if [[ $1 = /* ]]; then echo "$1"; else echo "$keys/$1"; fi; }
# A fresh copy of the program diskette (drive A:) and an empty drive B:.
fresh() {
  local d
  d=$(mktemp -d -p "$work")
  mkdir "$d/A" "$d/B"
  cp -a "$build/diskette/." "$d/A/"
  echo "$d"
}
# pty_run on the real program through the terminal backend: pty_out KEYFILE...
pty_out() {
  local d args=()
  d=$(fresh)
  for k in "$@"; do args+=(--keys "$(keyfile "$k")"); done
  (cd "$d/A" && "$pty" --settle "${SETTLE:-150}" "${args[@]}" -- "$prog" --drive-b "$d/B") >"$d/report"
  # Every wait should end by the program waiting for input: one that ended by the
  # quiet time means the harness could not see the program's state (the figures are
  # still right, only slower to take).
  awk '$1=="settle_ends" && $2>0 {print "bench: " $2 " waits ended by the quiet time, not by the program waiting for input" > "/dev/stderr"}' "$d/report"
  cat "$d/report"
}
# The least bytes for the same keys: least_out KEYFILE...
least_out() {
  local d args=()
  d=$(fresh)
  for k in "$@"; do args+=("$(keyfile "$k")"); done
  "$screens" "$d/A" "$d/B" "${args[@]}"
}
# Instructions of a headless run of the keys: instr_headless KEYFILE...
instr_headless() {
  local d script
  d=$(fresh)
  script=$d/keys
  for k in "$@"; do
    cat "$(keyfile "$k")"
    echo
  done >"$script"
  (cd "$d/A" && valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$d/log" \
    "$prog" --keys "$script" --drive-b "$d/B" >/dev/null 2>&1 || true)
  awk '/Collected/ {gsub(",", "", $4); print $4}' "$d/log"
}
# Instructions of a program in the pseudo-terminal up to its first screen, that
# is up to its first wait for a key (the program's TerminalSession::wait_for_input,
# the reference's wget_wch): instr_first PROGRAM ARGS...
instr_first() {
  local d a args=()
  d=$(fresh)
  for a in "$@"; do args+=("${a//@B@/$d/B}"); done
  (cd "$d/A" && "$pty" --settle 2000 -- valgrind --tool=callgrind --dump-before=wget_wch \
    '--dump-before=*TerminalSession::wait_for_input*' \
    --callgrind-out-file="$d/cg" --log-file="$d/log" "${args[@]}" >/dev/null)
  awk '/^summary:/ {print $2}' "$d/cg.1"
}
# Instructions of the keys of the last key file, typed one at a time into the
# program in the pseudo-terminal (callgrind's counts zeroed before them and dumped
# after their output): instr_keys PROGRAM-ARGS... -- KEYFILE...
instr_keys() {
  local d args=() keyargs=() n=0
  d=$(fresh)
  while [ $# -gt 0 ] && [ "$1" != -- ]; do args+=("${1//@B@/$d/B}"); shift; done
  shift
  for k in "$@"; do keyargs+=(--keys "$(keyfile "$k")"); n=$((n + 1)); done
  (cd "$d/A" && "$pty" --settle 300 "${keyargs[@]}" --measure $((n - 1)) -- valgrind \
    --tool=callgrind --callgrind-out-file="$d/cg" --log-file="$d/log" "${args[@]}" >/dev/null)
  awk '/^summary:/ {print $2}' "$d/cg.1"
}
# One run's value of one report line of pty_run (PART: the part of a per-part line):
# pty_value LINE ARGS-of-pty_run...
pty_value() {
  local line=$1 d a args=()
  shift
  d=$(fresh)
  for a in "$@"; do args+=("${a//@B@/$d/B}"); done
  (cd "$d/A" && "$pty" "${args[@]}") |
    awk -v k="$line" -v p="${PART:-}" '$1==k && p=="" {print $2} $1==k && p!="" && $2==p {print $3}'
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
# Median of RUNS values of one report line of pty_run: pty_median LINE ARGS-of-pty_run...
pty_median() {
  local i
  for ((i = 0; i < runs; i++)); do pty_value "$@"; done | median
}
# Medians of a figure of ours and of its reference, their runs alternated (ours,
# reference, ours...) so that a change in the machine's load falls on both alike;
# PART_OURS / PART_REF: the part of a per-part line. Sets pair_ours and pair_ref.
#   pair_medians LINE ARGS-of-ours... --ref ARGS-of-the-reference...
pair_medians() {
  local line=$1 i ours=() ref=() into=ours
  shift
  for a in "$@"; do
    if [ "$a" = --ref ]; then into=ref; elif [ $into = ours ]; then ours+=("$a"); else ref+=("$a"); fi
  done
  : >"$work/pair.ours"
  : >"$work/pair.ref"
  for ((i = 0; i < runs; i++)); do
    PART=${PART_OURS:-} pty_value "$line" "${ours[@]}" >>"$work/pair.ours"
    PART=${PART_REF:-} pty_value "$line" "${ref[@]}" >>"$work/pair.ref"
  done
  pair_ours=$(median <"$work/pair.ours")
  pair_ref=$(median <"$work/pair.ref")
}
# replay_screen BYTES MODEL WORK WHAT: one screen's bytes into a tmux pane of a server
# of its own, compared with the program's screen; WORK/result.N says 0 (the same) or 1.
replay_screen() {
  local f=$1 model=$2 d=$3 what=$4 n sock now last i cursor
  n=${f##*.}
  # A server of its own for each screen: one that is ending takes no new session.
  sock=vantoly-bench-$$-$BASHPID-$n
  # The terminal starts in the colours the program takes as its own: white on black.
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
  tmux -L "$sock" kill-server 2>/dev/null
  if "$check" colours16 "$model" "$d/capture.$n" "$cursor" >"$d/diff.$n"; then
    echo 0 >"$d/result.$n"
  else
    echo 1 >"$d/result.$n"
    echo "least bytes, round trip: screen $n of $what differs:" >&2
    head -5 "$d/diff.$n" >&2
  fi
}
# The least bytes of every screen of a run replayed into a tmux pane: each must
# show the program's screen cell by cell. Four screens at a time. Prints
# "CHECKED FAILED".
replay_check() {
  local d args=() f n ok=0 total=0 r
  d=$(fresh)
  mkdir "$d/replay"
  for k in "$@"; do args+=("$(keyfile "$k")"); done
  "$screens" --replay "$d/replay" "$d/A" "$d/B" "${args[@]}" >/dev/null
  for f in "$d"/replay/bytes.*; do
    n=${f##*.}
    total=$((total + 1))
    while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
    replay_screen "$f" "$d/replay/model.$n" "$d" "$*" &
  done
  wait
  # A screen without a result (its check did not finish) counts as failed.
  for r in "$d"/result.*; do
    [ "$(cat "$r")" != 0 ] || ok=$((ok + 1))
  done
  echo "$total $((total - ok))"
}
# Median CPU time (user + system, microseconds) of RUNS runs, each on a fresh
# diskette: cpu_median ARGS-of-pty_run... (an argument @B@ names the run's drive B:)
cpu_median() {
  local d i a args
  for ((i = 0; i < runs; i++)); do
    d=$(fresh)
    args=()
    for a in "$@"; do args+=("${a//@B@/$d/B}"); done
    (cd "$d/A" && "$pty" "${args[@]}") | awk '/^user_us/ {u=$2} /^system_us/ {s=$2} END {print u+s}'
  done | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}
field() { awk -v k="$1" '$1==k {print $2}'; }
# Sum of the bytes of the keys of one key file: part_sum PART < report
part_sum() { awk -v p="$1" '$1=="key" && $3==p {s+=$5} END {print s+0}'; }
part_count() { awk -v p="$1" '$1=="key" && $3==p {n++} END {print n+0}'; }
nth_key() { awk -v p="$1" -v n="$2" '$1=="key" && $3==p {if (++i==n) print $5}'; }

rows=()
row() { rows+=("$1|$2|$3|$4|$5"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
per() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.0f", a / b; else print "-"}'; }
div1() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.1f", a / b; else print "-"}'; }

# With --quick no figure is a median and the run is a check that each is still
# produced: the reader's figures, the longest part, are taken beside the rest.
if [ $quick = 1 ]; then
  bash "$root/scripts/bench_reader.sh" "$build" 1 >"$work/reader.rows" &
  reader_pid=$!
fi
# The terminal output in four terminal types counts bytes and instructions only: it
# runs beside the replays below (and, with --quick, beside everything).
bash "$root/scripts/bench_terminals.sh" "$build" >"$work/terminals.rows" &
terminals_pid=$!
part "the least bytes, replayed into tmux (and the four terminal types beside them)"
rt_total=0
rt_bad=0
# The four runs side by side: each screen has a tmux server of its own.
n=0
pids=()
for keys_of_run in "to_screen1.keys field_type.keys field_move.keys to_ssn.keys field_refuse.keys" \
  "to_major.keys list_ops.keys" "to_city.keys list_ops.keys" "to_college.keys list_ops.keys"; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  replay_check $keys_of_run >"$work/replay.$n" &
  pids+=($!)
done
wait "${pids[@]}"
for ((i = 1; i <= n; i++)); do
  read -r t b <"$work/replay.$i"
  rt_total=$((rt_total + t))
  rt_bad=$((rt_bad + b))
done
row "least bytes: screens replayed into tmux that show the program's screen" \
  "$((rt_total - rt_bad)) of $rt_total" "-" "-" "all"
# No CPU time is taken while they run.
[ $quick = 1 ] || wait "$terminals_pid"

part start-up
ours_ir=$(instr_first "$prog" --drive-b @B@)
ref_ir=$(instr_first "$minimal")
row "start-up: instructions to the first frame (reference: min_curses)" "$ours_ir" "$ref_ir" "$(ratio "$ours_ir" "$ref_ir")" "<= 1.3"
pair_medians first_frame_cpu_us -- "$prog" --drive-b @B@ --ref -- "$minimal"
ours_cpu=$pair_ours
ref_cpu=$pair_ref
row "start-up: CPU time to the first frame (us, median of $runs; reference: min_curses)" "$ours_cpu" "$ref_cpu" "$(ratio "$ours_cpu" "$ref_cpu")" "<= 1.3"
start_ours=$(pty_out | field start)
start_least=$(least_out field_type.keys | field start)
row "start-up: bytes of the first frame (terminal set-up included; reference: least bytes)" "$start_ours" "$start_least" "$(ratio "$start_ours" "$start_least")" "<= 1500, <= 1.2"

part keystrokes
base=$(instr_headless to_screen1.keys)
typed=$(instr_headless to_screen1.keys field_type.keys)
moved=$(instr_headless to_screen1.keys field_type.keys field_move.keys)
at_ssn=$(instr_headless to_screen1.keys field_type.keys field_move.keys to_ssn.keys)
refused=$(instr_headless to_screen1.keys field_type.keys field_move.keys to_ssn.keys field_refuse.keys)
seq=(to_screen1.keys field_type.keys field_move.keys to_ssn.keys field_refuse.keys)
ours=$(pty_out "${seq[@]}")
least=$(least_out "${seq[@]}")
for item in "1 typing $typed $base" "2 moving between fields $moved $typed" "4 a refused field (Enter on a half-typed number) $refused $at_ssn"; do
  set -- $item
  part=$1; shift
  before=${!#}; after=${@:$#-1:1}
  what=${*:1:$#-2}
  n=$(part_count "$part" <<<"$ours")
  row "key in a field, $what: instructions per key (headless)" "$(per $((after - before)) "$n")" "-" "-" "-"
  o=$(part_sum "$part" <<<"$ours")
  l=$(part_sum "$part" <<<"$least")
  row "key in a field, $what: bytes per key (reference: least bytes)" "$(div1 "$o" "$n")" "$(div1 "$l" "$n")" "$(ratio "$o" "$l")" "<= 1.2"
done

part "keystrokes through the terminal"
# Instructions per key through the terminal path (pseudo-terminal, xterm-256color):
# the difference between runs with and without the keys. The reference reads the
# same keys as a minimal ncursesw field (bench/min_curses.cpp).
# A key that changes nothing: Home at the start of the last name (where screen 1
# starts), forty times, so that so small a figure is taken over many keys.
n_still=40
for ((i = 0; i < n_still; i++)); do echo Home; done >"$work/still40.keys"
t_typed=$(instr_keys "$prog" --drive-b @B@ -- to_screen1.keys field_type.keys)
t_still=$(instr_keys "$prog" --drive-b @B@ -- to_screen1.keys "$work/still40.keys")
m_typed=$(instr_keys "$minimal" -- field_type.keys)
m_still=$(instr_keys "$minimal" -- "$work/still40.keys")
n_typed=$(grep -v '^#' "$keys/field_type.keys" | tr -d '"\n' | wc -c)
row "key in a field, typing a letter: instructions per key through the terminal (reference: min_curses)" \
  "$(per "$t_typed" "$n_typed")" "$(per "$m_typed" "$n_typed")" "$(ratio "$t_typed" "$m_typed")" "<= 10000"
row "key in a field, a key that changes nothing (Home at the field's start; reference: min_curses, Home): instructions per key through the terminal" \
  "$(per "$t_still" "$n_still")" "$(per "$m_still" "$n_still")" "$(ratio "$t_still" "$m_still")" "<= 3000"
# CPU per key: the program's CPU time from its first screen to the last key's
# output, read while it waits (so neither start-up nor the end is in it).
# (pty_run reads the program's CPU time after each key's output.)
PART_OURS=1 PART_REF=0 pair_medians part_cpu_us --keys "$keys/to_screen1.keys" \
  --keys "$keys/field_type.keys" -- "$prog" --drive-b @B@ --ref --keys "$keys/field_type.keys" -- "$minimal"
k_ours=$pair_ours
k_ref=$pair_ref
row "key in a field, typing a letter: CPU time per key through the terminal (us, medians of $runs; reference: min_curses)" \
  "$(div1 "$k_ours" "$n_typed")" "$(div1 "$k_ref" "$n_typed")" "$(ratio "$k_ours" "$k_ref")" "-"

part "pick lists"
ops=("opening (F2)" "Down" "PgDn" "End" "a first letter")
for i in 1 2 3 4 5; do
  # The first i keys of the operations, as a key file of their own.
  grep -v '^#' "$keys/list_ops.keys" | sed -n "1,${i}p" >"$work/ops$i.keys"
done
# pick_list_rows NAME BASE_KEYS: the rows of one list (counts only, no times: the three
# lists are measured side by side).
pick_list_rows() {
  local name=$1 base_keys=$2 rows_in ours least prev now o l i
  case $name in
    majors) rows_in=$(grep -c : "$build/diskette/01.TXT") ;;
    cities) rows_in=$(grep -c : "$build/diskette/CITY.TXT") ;;
    colleges) rows_in=$(grep -c : "$build/diskette/CC.TXT") ;;
  esac
  ours=$(pty_out "$base_keys" list_ops.keys)
  least=$(least_out "$base_keys" list_ops.keys)
  prev=$(instr_headless "$base_keys")
  for i in 1 2 3 4 5; do
    now=$(instr_headless "$base_keys" "$work/ops$i.keys")
    o=$(nth_key 1 "$i" <<<"$ours")
    l=$(nth_key 1 "$i" <<<"$least")
    echo "pick list, $name ($rows_in rows), ${ops[$((i - 1))]}: bytes (reference: least bytes)|$o|$l|$(ratio "$o" "$l")|<= 1.2"
    echo "pick list, $name ($rows_in rows), ${ops[$((i - 1))]}: instructions (headless)|$((now - prev))|-|-|linear"
    prev=$now
  done
}
lists=(majors:to_major.keys cities:to_city.keys colleges:to_college.keys)
pids=()
for item in "${lists[@]}"; do
  pick_list_rows "${item%%:*}" "${item#*:}" >"$work/pick.${item%%:*}" &
  pids+=($!)
done
wait "${pids[@]}"
for item in "${lists[@]}"; do
  while IFS= read -r r; do rows+=("$r"); done <"$work/pick.${item%%:*}"
done

part "a whole application"
# The longest walk of the acceptance suite, in keys the program reads.
walk=""
walk_keys=0
for w in "$root"/tests/acceptance/students/*/walk; do
  [ -f "$w" ] || continue
  n=$(least_out "$w" | awk '$1=="key"' | wc -l)
  if [ "$n" -gt "$walk_keys" ]; then walk=$w walk_keys=$n; fi
done
walk_name=$(basename "$(dirname "$walk")")
walk_ir=$(instr_headless "$walk")
walk_cpu=$(cpu_median --wait -- "$prog" --keys "$walk" --drive-b @B@)
walk_keys_cpu=$(SETTLE=60 pty_median keys_cpu_us --settle 60 --keys "$walk" -- "$prog" --drive-b @B@)
row "whole application ($walk_name, $walk_keys keys, headless): instructions" "$walk_ir" "-" "-" "-"
row "whole application (headless): instructions per key" "$(per "$walk_ir" "$walk_keys")" "-" "-" "-"
row "whole application (headless): CPU time of the run, start-up and save included (us, median of $runs)" "$walk_cpu" "-" "-" "-"
row "whole application: CPU time per key through the terminal, first screen to last key (us, median of $runs)" "$(div1 "$walk_keys_cpu" "$walk_keys")" "-" "-" "-"

part "the recovery copy"
# What keeping the answers' recovery copy up to date costs over the same walk: the
# instructions of its key-wait hook (the whole of its work), and the bytes the copy's
# writes put on the disk for each answer changed (one write per change).
d=$(fresh)
(cd "$d/A" && valgrind --tool=callgrind --callgrind-out-file="$d/cg" --log-file="$d/log" \
  "$prog" --keys "$walk" --drive-b "$d/B" >/dev/null 2>&1 || true)
rec_ir=$(callgrind_annotate --inclusive=yes "$d/cg" 2>/dev/null |
  awk '/recovery_sync\(bool\)/ && !v {v = $1; gsub(",", "", v)} END {print v + 0}')
rec_ir=${rec_ir:-0}
d=$(fresh)
(cd "$d/A" && strace -f -y -e trace=write,rename -o "$d/trace" \
  "$prog" --keys "$walk" --drive-b "$d/B" >/dev/null 2>&1 || true)
rec_writes=$(grep -c 'rename(".*\.RECOVER\.SAV\.[^"]*", ".*RECOVER\.SAV")' "$d/trace" || true)
rec_bytes=$(awk '/^[0-9]+ +write\([0-9]+<[^>]*\.RECOVER\.SAV\./ {n += $NF} END {print n + 0}' "$d/trace")
row "recovery copy: extra instructions per key over the walk" "$(per "$rec_ir" "$walk_keys")" \
  "$(per $((walk_ir - rec_ir)) "$walk_keys")" "$(ratio "$rec_ir" $((walk_ir - rec_ir)))" "<= 0.10"
row "recovery copy: writes over the walk (answers changed)" "$rec_writes" "-" "-" "-"
row "recovery copy: bytes written per answer changed" "$(per "$rec_bytes" "$rec_writes")" "4691" \
  "$(ratio "$(per "$rec_bytes" "$rec_writes")" 4691)" "<= 1.0"

part "saving and the high-school search"
d=$(fresh)
inproc=$("$build/bench/bench_inproc" "$d/A" --benchmark_format=csv 2>/dev/null)
fig() { awk -v k="$1" '$1=="figure" && $2==k {print $3}' <<<"$inproc"; }
bm() { awk -F, -v k="\"$1\"" '$1==k {printf "%.1f", $4}' <<<"$inproc"; }
row "saving: verify_codes + build + both writes (us)" "$(bm BM_Save)" "-" "-" "-"
row "saving: bytes read (reference: all .TXT tables)" "$(fig save_bytes_read)" "$(fig table_files_bytes)" \
  "$(ratio "$(fig save_bytes_read)" "$(fig table_files_bytes)")" "-"
row "saving: files opened" "$(fig save_opens)" "-" "-" "-"
row "saving: the application passes verify_codes (1 yes)" "$(fig save_valid)" "-" "-" "1"
row "high-school search: index records read, worst city" "$(fig hs_index_records_max)" "10" \
  "$(ratio "$(fig hs_index_records_max)" 10)" "<= 1.0"
row "high-school search: records read per search, mean of $(fig hs_searches)" "$(fig hs_records_mean)" "-" "-" "-"
row "high-school search: time per search (us)" "$(bm BM_HighSchoolSearch)" "-" "-" "-"

part memory
# Keys a little faster here: only the memory is read from this run.
mem_run=$(SETTLE=60 pty_out "$walk")
ours_rss=$(field maxrss_kb <<<"$mem_run")
if [ "$(field status <<<"$mem_run")" != 0 ]; then ours_rss="$ours_rss (walk did not finish)"; fi
d=$(fresh)
ref_rss=$(cd "$d/A" && "$pty" -- "$minimal" | field maxrss_kb)
row "memory: peak RSS, whole application in the terminal (KiB)" "$ours_rss" "$((ref_rss + 1024))" \
  "$(ratio "$ours_rss" $((ref_rss + 1024)))" "<= 1.0"

part "vantoly-read over many files"
# vantoly-read over 1,000 and 10,000 files: scripts/bench_reader.sh prints its rows
# (with --quick it has run beside the rest since the start).
reader_runs=5
[ $quick = 0 ] || reader_runs=1
if [ $quick = 0 ]; then
  bash "$root/scripts/bench_reader.sh" "$build" "$reader_runs" >"$work/reader.rows"
else
  wait "$reader_pid"
fi
while IFS= read -r r; do rows+=("$r"); done <"$work/reader.rows"
# The campus's runs: 100,000 files, and the direct PostgreSQL load against SQLite.
part "vantoly-read over 100,000 files and into PostgreSQL"
campus_files=100000
[ $quick = 0 ] || campus_files=10000
while IFS= read -r r; do rows+=("$r"); done < <(bash "$root/scripts/bench_reader_campus.sh" \
  "$build" "$((reader_runs < 3 ? reader_runs : 3))" "$campus_files")

# Terminal output in four terminal types and per key through the terminal; the
# flushes to the disk (scripts/bench_terminals.sh, scripts/bench_fsync.sh).
part "the terminal output in four terminal types (what is left of it)"
[ $quick = 0 ] || wait "$terminals_pid"
while IFS= read -r r; do rows+=("$r"); done <"$work/terminals.rows"
part "flushes to the disk"
while IFS= read -r r; do rows+=("$r"); done < <(bash "$root/scripts/bench_fsync.sh" "$build" "$walk")
part ""
echo "the whole run: $(($(date +%s) - began)) s" >&2

printf '| %s | %s | %s | %s | %s |\n' figure ours reference ratio goal
printf '|---|---:|---:|---:|---|\n'
for r in "${rows[@]}"; do
  IFS='|' read -r a b c e f <<<"$r"
  printf '| %s | %s | %s | %s | %s |\n' "$a" "$b" "$c" "$e" "$f"
done
