#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every key-script case of tests/e2e on the WebAssembly build under node, in
# parallel, with the same runner and expected files as the native program. The cases
# in tests/web/node_skipped.txt need what the browser build does not have (each line
# says what); every other case must pass, and a listed case that passes is reported
# so that the list stays true.
#
#   run_node_cases.sh BUILD_WEB_DIR NATIVE_DISKETTE [JOBS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_web=$(cd "$1" && pwd)
diskette=$2
jobs=${3:-4}
export VANTOLY_NODE_JS=$build_web/vantoly-node.js
[ -f "$VANTOLY_NODE_JS" ] || { echo "no $VANTOLY_NODE_JS: run scripts/web.sh build first"; exit 2; }
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
skipped=$(grep -v '^#' "$here/node_skipped.txt" | awk 'NF {print $1}')
export results diskette root here
run_one() {
  name=$(basename "$1")
  if bash "$root/tests/e2e/run_case.sh" "$1" "$here/vantoly-node" "$diskette" >"$results/$name.log" 2>&1
  then echo pass >"$results/$name.status"
  else echo fail >"$results/$name.status"
  fi
}
export -f run_one
find "$root/tests/e2e/cases" -mindepth 1 -maxdepth 1 -type d | sort |
  xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
fail=0 passed=0 skipped_count=0
for status in "$results"/*.status; do
  name=$(basename "$status" .status)
  result=$(cat "$status")
  if grep -qx "$name" <<<"$skipped"; then
    skipped_count=$((skipped_count + 1))
    if [ "$result" = pass ]; then
      echo "PASSES NOW (remove it from node_skipped.txt): $name"
      fail=1
    fi
  elif [ "$result" = pass ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    sed 's/^/    /' "$results/$name.log" | head -40
    fail=1
  fi
done
for name in $skipped; do
  [ -d "$root/tests/e2e/cases/$name" ] || { echo "node_skipped.txt names no case: $name"; fail=1; }
done
echo "key-script cases under node: $passed passed, $skipped_count skipped (node_skipped.txt)"
exit $fail
