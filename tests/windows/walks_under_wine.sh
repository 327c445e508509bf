#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A whole freshman application and a whole transfer application, walked by the
# Windows program under wine and by the program of this host with the same keys:
# the saved application and the submission file of both runs are the same bytes.
#
#   walks_under_wine.sh VANTOLY VANTOLY_EXE DISKETTE_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
native=$1
exe=$2
diskette=$3
WINE_WORK=$(mktemp -d)
trap 'wine_done; rm -rf "$WINE_WORK"' EXIT
. "$here/wine_env.sh"

# walk HOW STUDENT: the student's walk from a fresh diskette, its drives left in
# $WINE_WORK/STUDENT.HOW.
walk() {
  local how=$1 student=$2
  local dir=$WINE_WORK/$student.$how
  mkdir -p "$dir/A" "$dir/B"
  cp -a "$diskette"/. "$dir/A"/
  local keys=$here/../acceptance/students/$student/walk
  if [ "$how" = windows ]; then
    (cd "$dir/A" && timeout 120 bash -c 'wine_run "$@"' _ "$exe" --keys "$keys" --drive-b "$dir/B" \
      >"$dir/stdout" 2>"$dir/stderr")
  else
    (cd "$dir/A" && timeout 120 "$native" --keys "$keys" --drive-b "$dir/B" \
      >"$dir/stdout" 2>"$dir/stderr")
  fi
  echo $? >"$dir/exit"
}

fail=0
for student in freshman_home_state transfer_upper; do
  walk native "$student"
  walk windows "$student"
  for drive in A B; do
    for file in saved ovkapp.dat; do
      linux=$WINE_WORK/$student.native/$drive/$file
      windows=$WINE_WORK/$student.windows/$drive/$file
      if [ ! -e "$linux" ] && [ ! -e "$windows" ]; then continue; fi
      if ! cmp "$linux" "$windows"; then
        echo "--- $student: $drive:$file differs between the two programs"
        cat "$WINE_WORK/$student.windows/stderr"
        fail=1
      fi
    done
  done
  if [ ! -s "$WINE_WORK/$student.native/A/saved" ] || [ ! -s "$WINE_WORK/$student.native/A/ovkapp.dat" ]; then
    echo "--- $student: the walk wrote no saved application and submission file on drive A:"
    fail=1
  fi
  if [ "$(cat "$WINE_WORK/$student.native/exit")" != "$(cat "$WINE_WORK/$student.windows/exit")" ]; then
    echo "--- $student: the programs ended differently"
    fail=1
  fi
  [ $fail = 0 ] && echo "$student: saved and ovkapp.dat the same bytes under wine"
done
exit $fail
