#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails on an include from a lower layer of src/ to a higher one, naming each such
# line. The layers, lowest first (one CMake library each; the four application
# folders call each other by design and are one layer):
#   platform < forms < tables < storage < screens, shell, feewaiver, print
# The build refuses the same includes (each library sees only its own headers and
# those of the layers below); this check says so before anything is compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
layer_of() {
  case $1 in
  platform) echo 0 ;;
  forms) echo 1 ;;
  tables) echo 2 ;;
  storage) echo 3 ;;
  screens | shell | feewaiver | print) echo 4 ;;
  *) echo "" ;;
  esac
}
bad=0
checked=0
while IFS= read -r file; do
  folder=${file#src/}
  folder=${folder%%/*}
  own=$(layer_of "$folder")
  [ -n "$own" ] || continue
  checked=$((checked + 1))
  while IFS=: read -r line included; do
    target=$(layer_of "$included")
    if [ -z "$target" ]; then
      echo "$file:$line: includes \"$included/...\", which is no layer of src/"
      bad=$((bad + 1))
    elif [ "$target" -gt "$own" ]; then
      echo "$file:$line: the $folder layer includes the higher $included layer"
      bad=$((bad + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" |
    sed -E 's/^([0-9]+):[^"]*"([a-z_]+)\/.*/\1:\2/')
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files --cached --others --exclude-standard 'src/*.cpp' 'src/*.h' 'src/*.inc'
else
  # An unpacked release tarball: every source file there is one of the release's.
  find src -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) | LC_ALL=C sort
fi)
if [ $checked = 0 ]; then
  echo "no source file of src/ found to check"
  exit 1
fi
if [ $bad -gt 0 ]; then
  echo "$bad include(s) reach a higher layer"
  exit 1
fi
echo "no include reaches a higher layer ($checked files)"
