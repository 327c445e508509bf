#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compiles the platform layer's POSIX sources once more against strict POSIX: no GNU
# extensions (-U_GNU_SOURCE -D_XOPEN_SOURCE=700 -D_DEFAULT_SOURCE), ncurses' wide
# calls asked for by macro, and tparm in place of tiparm, as on macOS and the other
# BSD-like systems, so that a call only glibc or Linux has cannot come back unseen.
#   bash scripts/check-posix.sh [COMPILER]
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=${1:-${CXX:-c++}}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
ln -s "$PWD/src/platform" "$root/platform"
# The C++ library's own headers use glibc's pthread_*_clock* calls, which only GNU
# extensions declare; a library without them (macOS's) is what these lines ask for.
cat >"$root/strict_prelude.h" <<'PRELUDE'
#include <bits/c++config.h>
#undef _GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT
#undef _GLIBCXX_USE_PTHREAD_MUTEX_CLOCKLOCK
#undef _GLIBCXX_USE_PTHREAD_RWLOCK_CLOCKLOCK
PRELUDE
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror -U_GNU_SOURCE -D_XOPEN_SOURCE=700
  -D_DEFAULT_SOURCE -DNCURSES_WIDECHAR=1 -DVANTOLY_NO_TIPARM '-DVANTOLY_VERSION_TEXT="0"'
  -include "$root/strict_prelude.h" -I"$root")
files=()
for f in src/platform/*.cpp; do
  case $f in *_windows.cpp | *_web.cpp) continue ;; esac
  files+=("$f")
done
printf '%s\n' "${files[@]}" | xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} \
  sh -c '"$0" "$@" {} || echo {} >>"'"$root"'/failed"' "$cxx" "${flags[@]}"
if [ -s "$root/failed" ]; then
  echo "not strict POSIX (a GNU or Linux extension?): $(sort "$root/failed" | tr '\n' ' ')"
  exit 1
fi
echo "the platform layer's ${#files[@]} POSIX sources compile against strict POSIX"
