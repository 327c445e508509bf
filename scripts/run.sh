#!/usr/bin/env bash
# Builds the program and starts it on the bundled data, from the program-diskette folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOLY_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
mkdir -p build/diskette
cd build/diskette
exec ../vantoly "$@"
