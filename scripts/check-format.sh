#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a tracked C++ file is not formatted as .clang-format says, and names
# each such file with the first lines clang-format would change.
#
#   scripts/check-format.sh [FILE...]   (no arguments: every tracked C++ file)
#
# To format a file: clang-format -i FILE. Generated tables (.inc) are left as the
# generator writes them.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null 2>&1 || {
  echo "clang-format is not installed (scripts/setup.sh installs it)"
  exit 1
}
if [ $# -gt 0 ]; then
  files=("$@")
else
  # A checkout lists its tracked files; an unpacked release tarball has only those.
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp')
  else
    mapfile -t files < <(find . \( -path './build*' -o -path ./dist -o -path ./.git \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print | sed 's|^\./||' | LC_ALL=C sort)
  fi
  [ ${#files[@]} -gt 0 ] || { echo "no C++ file found to check"; exit 1; }
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    { clang-format "$f" | diff -u "$f" - | sed -n '3,12p' | sed 's/^/  /'; } || true
    bad=$((bad + 1))
  fi
done
if [ $bad -gt 0 ]; then
  echo "$bad file(s) not formatted (clang-format -i FILE formats one)"
  exit 1
fi
echo "all ${#files[@]} C++ files are formatted"
