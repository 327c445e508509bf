#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Key fuzzing of the whole program: runs the real vantoly headless on random key
# scripts and fails on a crash, a hang, a sanitizer report or a file written
# outside the drive folders.
#
#   key_fuzz.sh VANTOLY DISKETTE_DIR KEY_FUZZ_SCRIPT [FIRST_SEED [RUNS [KEYS [PREFIX...]]]]
#
# Each run uses seed FIRST_SEED + i. A PREFIX is a key script that walks to a later
# screen: the runs take turns starting from none and from each prefix, so that the
# random keys reach beyond the first screens. Every third run also damages one
# file of the diskette: random bytes written over part of it, or the file cut
# short. A failing run leaves its key script in the
# folder named in the message (rerun it with vantoly --keys). Where strace is
# installed every file the program opens for writing, creates, renames or removes
# is checked too; otherwise the folders around the drives are compared.
set -u
prog=$1
diskette=$2
gen=$3
first=${4:-1}
runs=${5:-10}
keys=${6:-500}
shift $(($# < 6 ? $# : 6))
prefixes=("")
for p in "$@"; do prefixes+=("$(realpath "$p")"); done
prog=$(realpath "$prog")
diskette=$(realpath "$diskette")
gen=$(realpath "$gen")
keep=$(mktemp -d)
failed=0
have_strace=0
command -v strace >/dev/null 2>&1 && strace -f -o /dev/null true 2>/dev/null && have_strace=1

for ((i = 0; i < runs; i++)); do
  seed=$((first + i))
  work=$(mktemp -d)
  A=$work/A B=$work/B
  # The user's state folder (the recovery run lock, a copy that cannot go on drive A:)
  # is the run's own and counts as one of the program's folders.
  S=$work/state
  mkdir -p "$A" "$B" "$work/out" "$S"
  cp -a "$diskette"/. "$A"/
  damaged=""
  if [ $((seed % 3)) = 2 ]; then
    files=("$A"/*)
    victim=${files[$(((seed / 3) * 37 % ${#files[@]}))]}
    size=$(stat -c %s "$victim")
    damaged=$(basename "$victim")
    if [ $(((seed / 3) % 2)) = 0 ]; then
      "$gen" --bytes "$seed" 64 | dd of="$victim" bs=1 seek=$(((seed * 7919) % (size + 1))) conv=notrunc status=none
      damaged="$damaged (64 random bytes)"
    else
      truncate -s $(((seed * 7919) % (size + 1))) "$victim"
      damaged="$damaged (cut short)"
    fi
  fi
  prefix=${prefixes[$((seed % ${#prefixes[@]}))]}
  { [ -n "$prefix" ] && [ -f "$prefix" ] && cat "$prefix"; "$gen" "$seed" "$keys"; } >"$work/keys"
  (cd "$work" && find . -path ./A -prune -o -path ./B -prune -o -path ./out -prune -o -path ./state -prune -o -print | sort) >"$work/out/before"
  run=(env XDG_STATE_HOME="$S" timeout 120 "$prog" --keys "$work/keys" --screen "$work/out/screen" --drive-b "$B")
  if [ $have_strace = 1 ]; then
    # The leak checker cannot work under a tracer.
    (cd "$A" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
      strace -f -qq -o "$work/out/trace" \
      -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,chdir,truncate,link,linkat,symlink,symlinkat \
      "${run[@]}" >"$work/out/stdout" 2>"$work/out/stderr")
  else
    (cd "$A" && "${run[@]}" >"$work/out/stdout" 2>"$work/out/stderr")
  fi
  status=$?
  why=""
  case $status in
    0 | 3) ;;
    124) why="no end within 120 s (a hang)" ;;
    *) why="exit status $status" ;;
  esac
  if grep -qE 'Sanitizer|runtime error:' "$work/out/stderr"; then
    why="${why:+$why; }a sanitizer report: $(grep -m1 -E 'Sanitizer|runtime error:' "$work/out/stderr")"
  fi
  (cd "$work" && find . -path ./A -prune -o -path ./B -prune -o -path ./out -prune -o -path ./state -prune -o -print | sort) >"$work/out/after"
  if ! cmp -s "$work/out/before" "$work/out/after"; then
    why="${why:+$why; }files changed beside the drives: $(comm -13 "$work/out/before" "$work/out/after" | head -3 | tr '\n' ' ')"
  fi
  if [ $have_strace = 1 ]; then
    # Paths written (opened for writing, created, renamed, removed) and folders
    # entered; relative ones are inside drive A:, where the program runs.
    bad=$(grep -vE 'ENOENT|EEXIST' "$work/out/trace" | awk -v A="$A" -v B="$B" -v S="$S" -v OUT="$work/out" '
      function outside(p) {
        if (p !~ /^\//) return 0
        if (index(p, A "/") == 1 || p == A || index(p, B "/") == 1 || p == B) return 0
        if (index(p, OUT "/") == 1) return 0
        if (index(p, S "/") == 1 || p == S) return 0
        if (p ~ /^\/dev\/(null|tty|pts\/)/) return 0
        return 1
      }
      {
        n = split($0, q, "\"")
        call = $2; sub(/\(.*/, "", call)
        writes = call ~ /^(creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|rmdir|chdir|truncate|link|linkat|symlink|symlinkat)$/ ||
                 (call ~ /^open(at)?$/ && $0 ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/)
        if (!writes) next
        for (k = 2; k <= n; k += 2) if (outside(q[k]) || q[k] ~ /(^|\/)\.\.(\/|$)/) { print call " " q[k]; break }
      }' | head -3)
    [ -n "$bad" ] && why="${why:+$why; }written outside the drive folders: $(echo $bad)"
    # The path of the screen file is written by the headless backend itself.
  fi
  if [ -n "$why" ]; then
    failed=1
    mkdir -p "$keep/seed-$seed"
    cp -a "$work/keys" "$work/out" "$work/A" "$keep/seed-$seed/"
    echo "seed $seed: $why (kept in $keep/seed-$seed)"
    tail -5 "$work/out/stderr"
  else
    echo "seed $seed: exit $status, $(grep -c '' "$work/keys") script lines${damaged:+, damaged $damaged}"
  fi
  rm -rf "$work"
done
[ $failed = 0 ] && rm -rf "$keep"
exit $failed
