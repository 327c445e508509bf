#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line of the real program: --help, --version, wrong options and
# unusable key scripts, each with its message and exit status.
#
#   cli_test.sh VANTOLY
set -u
prog=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run EXPECTED_STATUS EXPECTED_STDERR_LINE ARGS...: runs the program in an empty
# folder; the standard error must hold the line, the exit status must match.
run() {
  local want_status=$1 want_err=$2
  shift 2
  (cd "$work" && "$prog" "$@" >"$work/out" 2>"$work/err" </dev/null)
  local status=$?
  if [ "$status" != "$want_status" ]; then
    echo "FAIL: vantoly $*: status $status, expected $want_status"
    failures=$((failures + 1))
  fi
  if [ -n "$want_err" ] && ! grep -qxF -- "$want_err" "$work/err"; then
    echo "FAIL: vantoly $*: standard error lacks '$want_err':"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}

run 0 "" --version
# As GNU programs print it: the name and version, the copyright line, the license.
head -1 "$work/out" | grep -qxE 'vantoly \(VANTOLY\) [0-9]+\.[0-9]{2}' &&
  grep -qxF "Copyright (C) 2026 The VANTOLY authors." "$work/out" &&
  grep -qE '^License MIT: ' "$work/out" ||
  { echo "FAIL: --version printed $(cat "$work/out")"; failures=$((failures + 1)); }
run 0 "" -V
run 0 "" --help
grep -q '^Usage: vantoly \[OPTION\]\.\.\.$' "$work/out" || { echo "FAIL: --help has no usage line"; failures=$((failures + 1)); }
run 0 "" -h

try="Try 'vantoly --help' for more information."
run 2 "vantoly: unknown option '--colour'" --colour
grep -qxF "$try" "$work/err" || { echo "FAIL: no hint after a wrong option"; failures=$((failures + 1)); }
run 2 "vantoly: unexpected argument 'saved'" saved
run 2 "vantoly: option '--keys' needs a value" --keys
run 2 "vantoly: --screen needs --keys" --screen out.txt

# Key scripts: the file and the line are named.
printf 'Enter\n"SMITH" Tab\nEscape\n' >"$work/bad.keys"
run 2 "vantoly: $work/bad.keys: line 3: unknown key name 'Escape'" --keys "$work/bad.keys"
run 2 "vantoly: cannot read the key script '$work/none.keys': No such file or directory" \
  --keys "$work/none.keys"
mkdir "$work/folder.keys"
run 2 "vantoly: cannot read the key script '$work/folder.keys': Is a directory" \
  --keys "$work/folder.keys"
: >"$work/empty.keys"
run 2 "vantoly: --drive-b: '$work/no-such-folder' is not a folder" \
  --keys "$work/empty.keys" --drive-b "$work/no-such-folder"

[ $failures = 0 ] && echo "ok"
exit $((failures > 0))
