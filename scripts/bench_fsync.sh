#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the program waits on the disk for: the flushes (fsync, fdatasync) of a start
# that ends at once, of the longest acceptance walk (its answers changed and its
# save), and the walk's wall time with every flush slowed to 10 ms (strace's
# delay injection, a stand-in for a slow stick) beside the same walk unslowed.
# Prints one table row per figure as "figure|ours|reference|ratio|goal".
#
#   bash scripts/bench_fsync.sh BUILD_DIR WALK_KEYS
set -euo pipefail
build=$(cd "$1" && pwd)
walk=$(realpath "$2")
prog=$build/vantoly
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fresh() {
  local d
  d=$(mktemp -d -p "$work")
  mkdir "$d/A" "$d/B"
  cp -a "$build/diskette/." "$d/A/"
  echo "$d"
}
flushes() { grep -cE '^[0-9]+ +(fsync|fdatasync)\(' "$1" || true; }
# A start that ends at once: a key script with no keys.
d=$(fresh)
: >"$d/none.keys"
(cd "$d/A" && strace -f -o "$d/trace" -e trace=fsync,fdatasync "$prog" --keys "$d/none.keys" \
  --drive-b "$d/B" >/dev/null 2>&1 || true)
start=$(flushes "$d/trace")
d=$(fresh)
(cd "$d/A" && strace -f -o "$d/trace" -e trace=fsync,fdatasync,rename "$prog" --keys "$walk" \
  --drive-b "$d/B" >/dev/null 2>&1 || true)
all=$(flushes "$d/trace")
copies=$(grep -cE 'rename\(".*\.RECOVER\.SAV\.[^"]*", ".*RECOVER\.SAV"\)' "$d/trace" || true)
# The save's flushes: those after the last recovery copy before the save puts its
# files in place (the copy's own folder flush comes first and is the copy's).
save_flushes=$(python3 - "$d/trace" <<'PY'
import re, sys
lines = open(sys.argv[1]).read().splitlines()
flush = [i for i, l in enumerate(lines) if re.search(r"\b(fsync|fdatasync)\(", l)]
put = [i for i, l in enumerate(lines) if re.search(r'rename\(".*/\.(saved|ovkapp\.dat)\.', l)]
copy = [i for i, l in enumerate(lines) if re.search(r'rename\(".*RECOVER\.SAV\.[^"]*", ', l)]
if not put:
    print(0)
else:
    since = max([i for i in copy if i < put[0]], default=-1)
    after = [i for i in flush if i > since]
    print(len(after) - (1 if since >= 0 and after else 0))
PY
)
answers=$((all - start - save_flushes))
row() { echo "$1|$2|$3|$4|$5"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
row "flushes to the disk: a start (reference: the floor)" "$start" "0" "-" "0"
row "flushes to the disk: per answer changed, over the walk ($copies recovery copies; reference: the floor)" \
  "$(awk -v a="$answers" -v n="$copies" 'BEGIN {if (n > 0) printf "%.1f", a / n; else print "-"}')" "1" \
  "$(awk -v a="$answers" -v n="$copies" 'BEGIN {if (n > 0) printf "%.2f", a / n; else print "-"}')" "<= 1"
row "flushes to the disk: the save of two files (reference: the floor)" "$save_flushes" "4" \
  "$(ratio "$save_flushes" 4)" "<= 1.0"
# Wall time of the walk, each flush taking 10 ms more, and without.
wall() {
  local d s e
  d=$(fresh)
  s=$(date +%s%N)
  (cd "$d/A" && strace -f -o /dev/null "$@" "$prog" --keys "$walk" --drive-b "$d/B" \
    >/dev/null 2>&1 || true)
  e=$(date +%s%N)
  echo $(((e - s) / 1000000))
}
slow=$(wall -e trace=fsync,fdatasync -e inject=fsync,fdatasync:delay_enter=10000)
plain=$(wall -e trace=fsync,fdatasync)
row "walk with every flush taking 10 ms (a slow stick; ms; reference: the same walk, flushes as fast as here)" \
  "$slow" "$plain" "$(ratio "$slow" "$plain")" "-"
