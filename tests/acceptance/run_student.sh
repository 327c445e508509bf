#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one student of the acceptance suite: the whole application walked through
# by the real program, headless, on a copy of the program diskette; the screens at
# the walk's check points; the files written, read back by the independent reader;
# then the saved application loaded again in a new run and saved unchanged.
#
#   run_student.sh STUDENT_DIR VANTOLY DISKETTE_DIR DECODER
#
# A student folder holds:
#   walk          the key script from the first key to the closing message (required);
#                 a line "#> NAME" marks a check point: the screen shown when the keys
#                 before it have been read must equal screens/NAME
#   screens/      the expected screens of the check points
#   A.saved, A.submission, B.saved, B.submission
#                 the expected fields of the files the walk leaves on drive A: or B:,
#                 as the reader prints them; a drive's file without its expected
#                 fields must not exist
#   reload        the key script of the second run (optional): it loads the saved
#                 application from drive B:, where the walk's drive A: files have been
#                 put, walks to the end without changes and saves onto drive A:; both
#                 files must come out byte for byte as the walk wrote them; its check
#                 points are kept as screens/reload.NAME
#   reload_b      the same for the files the walk left on drive B: (optional; check
#                 points as screens/reload_b.NAME)
#   check         a bash script run on the walk's files (optional); it sees $A and $B,
#                 the walk's drives, and fails the student with a nonzero status
#
# With VANTOLY_UPDATE=1 the screens and the expected fields are written into the
# student folder instead of being compared (read the diff before committing).
set -u
student=$1
prog=$2
diskette=$3
decoder=$4
name=$(basename "$student")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
update=${VANTOLY_UPDATE:-0}
fail=0

# run NAME KEYS_FILE B_SOURCE: a fresh drive A: from the diskette, drive B: empty or
# a copy of B_SOURCE; leaves the drives in $work/NAME/{A,B}, the screen and status
# in $work/NAME/out.
run() {
  local dir=$work/$1
  mkdir -p "$dir/A" "$dir/B" "$dir/out"
  cp -a "$diskette"/. "$dir/A"/
  [ -n "${3:-}" ] && cp -a "$3"/. "$dir/B"/
  (cd "$dir/A" && timeout 60 "$prog" --keys "$2" --screen "$dir/out/screen" --drive-b "$dir/B" \
    >"$dir/out/stdout" 2>"$dir/out/stderr")
  echo $? >"$dir/out/exit"
}

compare() {  # compare EXPECTED ACTUAL LABEL
  if [ "$update" = 1 ]; then
    cp "$2" "$1"
  elif ! cmp -s "$1" "$2"; then
    echo "--- $name: $3 differs (expected $1)"
    diff -u "$1" "$2" | head -60
    fail=1
  fi
}

# check_points SCRIPT PREFIX [B_SOURCE]: each prefix of SCRIPT up to a "#> NAME" line,
# whose screen must equal screens/PREFIXNAME.
check_points() {
  local n=0 line point
  while IFS= read -r line; do
    n=$((n + 1))
    if [[ $line =~ ^\#\>\ *([A-Za-z0-9_.-]+) ]]; then
      point=$2${BASH_REMATCH[1]}
      head -n "$n" "$1" >"$work/keys.$point"
      run "point.$point" "$work/keys.$point" "${3:-}"
      mkdir -p "$student/screens"
      compare "$student/screens/$point" "$work/point.$point/out/screen" "screen at $point"
    fi
  done <"$1"
}

check_points "$student/walk" ""

# The whole walk ends the program through the closing message, with status 0.
run walk "$student/walk"
status=$(cat "$work/walk/out/exit")
if [ "$status" != 0 ]; then
  echo "--- $name: the walk ended with status $status, not through the closing message"
  cat "$work/walk/out/stderr"
  fail=1
fi

# The files, field by field as the reader finds them.
for drive in A B; do
  for kind in saved submission; do
    file=saved
    [ $kind = submission ] && file=ovkapp.dat
    actual=$work/walk/$drive/$file
    expected=$student/$drive.$kind
    if [ -f "$expected" ] || { [ "$update" = 1 ] && [ -f "$actual" ]; }; then
      if [ ! -f "$actual" ]; then
        echo "--- $name: the walk wrote no $drive:$file"
        fail=1
        continue
      fi
      "$decoder" $kind "$actual" >"$work/$drive.$kind" || { [ "$update" = 1 ] || fail=1; }
      compare "$expected" "$work/$drive.$kind" "$drive:$file"
    elif [ -e "$actual" ]; then
      echo "--- $name: the walk wrote $drive:$file, which it should not"
      fail=1
    fi
  done
done

if [ -f "$student/check" ]; then
  A=$work/walk/A B=$work/walk/B bash "$student/check" || { echo "--- $name: check failed"; fail=1; }
fi

# reload SCRIPT DRIVE: the walk's files of DRIVE put on drive B:, loaded, walked through
# unchanged and saved on A:; both must come out as the walk wrote them.
reload() {
  local script=$1 drive=$2 tag=reload.$2 f kind
  mkdir -p "$work/walk_files.$drive"
  for f in saved ovkapp.dat; do
    [ -f "$work/walk/$drive/$f" ] && cp "$work/walk/$drive/$f" "$work/walk_files.$drive/"
  done
  local prefix=reload.
  [ "$drive" = B ] && prefix=reload_b.
  check_points "$script" $prefix "$work/walk_files.$drive"
  run $tag "$script" "$work/walk_files.$drive"
  status=$(cat "$work/$tag/out/exit")
  if [ "$status" != 0 ]; then
    echo "--- $name: the reload run of the $drive: files ended with status $status"
    cat "$work/$tag/out/stderr"
    fail=1
  fi
  for f in saved ovkapp.dat; do
    if [ -f "$work/walk_files.$drive/$f" ] && ! cmp -s "$work/walk_files.$drive/$f" "$work/$tag/A/$f"; then
      echo "--- $name: $drive:$f loaded and saved again differs from the walk's"
      if [ -f "$work/$tag/A/$f" ]; then
        kind=saved
        [ $f = ovkapp.dat ] && kind=submission
        diff -u <("$decoder" $kind "$work/walk_files.$drive/$f") <("$decoder" $kind "$work/$tag/A/$f") | head -40
        cmp -l "$work/walk_files.$drive/$f" "$work/$tag/A/$f" | head -10
      else
        echo "    (not written)"
      fi
      fail=1
    fi
  done
}

[ -f "$student/reload" ] && reload "$student/reload" A
[ -f "$student/reload_b" ] && reload "$student/reload_b" B

[ "$update" = 1 ] && echo "updated $student"
exit $fail
