#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one end-to-end case: the real program, headless, on a copy of the program
# diskette, then compares what it showed and wrote with the case's expected files.
#
#   run_case.sh CASE_DIR VANTOLY DISKETTE_DIR
#
# A case folder holds:
#   keys          the key script (required)
#   args          extra command-line options, one per line (optional)
#   env           settings for the program's environment, NAME=VALUE one per line (optional)
#   prepare       a bash script run in the work folder before the program (optional);
#                 it sees $A (drive A: folder, the program's folder) and $B (drive B:)
#   screen        the expected final screen (optional)
#   stdout        the expected standard output (optional)
#   exit          the expected exit status (optional; default 3, the status of a run
#                 whose key script ended while the program waited for a key)
#   A/ and B/     expected files on drive A: and B: after the run, compared byte
#                 for byte (optional); a file named NAME.absent means NAME must not exist
#   check         a bash script run after the program (optional); it sees $A, $B, $OUT
#
# With VANTOLY_UPDATE=1 the actual screen, stdout and exit status are written into
# the case folder instead of being compared (review the diff before committing).
set -u
case_dir=$1
prog=$2
diskette=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
A=$work/A
B=$work/B
OUT=$work/out
mkdir -p "$A" "$B" "$OUT"
if [ -d "$diskette" ]; then cp -a "$diskette"/. "$A"/; fi
# The state folder (where a run without a writable drive A: keeps its recovery copy)
# is the case's own, never the user's.
export XDG_STATE_HOME=$work/state
export A B OUT
if [ -f "$case_dir/prepare" ]; then
  (cd "$work" && bash "$case_dir/prepare") || { echo "prepare failed"; exit 1; }
fi
args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] && args+=("$(eval echo "$line")")
  done < "$case_dir/args"
fi
settings=()
if [ -f "$case_dir/env" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] && settings+=("$(eval echo "$line")")
  done < "$case_dir/env"
fi
(cd "$A" && env "${settings[@]}" timeout 60 "$prog" --keys "$case_dir/keys" --screen "$OUT/screen" --drive-b "$B" "${args[@]}" \
  >"$OUT/stdout" 2>"$OUT/stderr")
status=$?
echo "$status" > "$OUT/exit"
fail=0
compare() {  # compare EXPECTED ACTUAL LABEL
  if ! cmp -s "$1" "$2"; then
    echo "--- $3 differs (expected $1)"
    diff -u "$1" "$2" | head -80
    fail=1
  fi
}
if [ "${VANTOLY_UPDATE:-0}" = 1 ]; then
  cp "$OUT/screen" "$case_dir/screen" 2>/dev/null
  cp "$OUT/stdout" "$case_dir/stdout"
  echo "$status" > "$case_dir/exit"
  echo "updated $case_dir"
  exit 0
fi
[ -f "$case_dir/screen" ] && compare "$case_dir/screen" "$OUT/screen" screen
[ -f "$case_dir/stdout" ] && compare "$case_dir/stdout" "$OUT/stdout" stdout
expected_exit=3
[ -f "$case_dir/exit" ] && expected_exit=$(cat "$case_dir/exit")
if [ "$status" != "$expected_exit" ]; then
  echo "--- exit status $status, expected $expected_exit"; cat "$OUT/stderr"; fail=1
fi
for drive in A B; do
  [ -d "$case_dir/$drive" ] || continue
  for f in "$case_dir/$drive"/*; do
    name=$(basename "$f")
    if [[ $name == *.absent ]]; then
      [ -e "$work/$drive/${name%.absent}" ] && { echo "--- $drive:${name%.absent} should not exist"; fail=1; }
    else
      compare "$f" "$work/$drive/$name" "$drive:$name"
    fi
  done
done
if [ -f "$case_dir/check" ]; then
  (cd "$work" && bash "$case_dir/check") || { echo "--- check failed"; fail=1; }
fi
if [ $fail != 0 ]; then echo "stderr:"; cat "$OUT/stderr"; fi
exit $fail
