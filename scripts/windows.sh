#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows programs with mingw-w64: build-windows/vantoly.exe and
# build-windows/vantoly-read.exe, linked statically (they need nothing beyond
# Windows' own DLLs), and build-windows/vantoly-windows.zip holding both, the program
# diskette, the license and a short text on how to start it.
#   bash scripts/windows.sh           the programs and the zip
#   bash scripts/windows.sh --tests   also the file layer's tests for Windows
# The program diskette's data files are built by the data tools of this machine, in
# build/ (the same build scripts/run.sh makes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --windows
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target diskette >/dev/null

# -O2, as the native build: GCC 12's -O3 warns of string copies it cannot prove safe
# (-Wrestrict), which the strict warnings make errors.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DVANTOLY_TESTS=OFF -DVANTOLY_DEV_WARNINGS=ON \
  -DCMAKE_EXE_LINKER_FLAGS=-s "${launcher[@]}" >/dev/null
targets=(vantoly vantoly-read)
[ "${1:-}" = --tests ] && targets+=(file_layer_tests)
cmake --build build-windows -j "$jobs" --target "${targets[@]}"
cp build-windows/tools/vantoly-read/vantoly-read.exe build-windows/vantoly-read.exe

# The package: the programs with their diskette beside them, where vantoly.exe looks.
package=build-windows/package/VANTOLY
rm -rf build-windows/package build-windows/vantoly-windows.zip
mkdir -p "$package/diskette"
cp build-windows/vantoly.exe build-windows/vantoly-read.exe "$package"/
cp build/diskette/* "$package/diskette"/
# Text files with Windows line ends, so that Notepad shows them as written.
sed 's/$/\r/' LICENSE >"$package/LICENSE.txt"
sed 's/$/\r/' doc/windows-readme.txt >"$package/README.txt"
(cd build-windows/package && cmake -E tar cf ../vantoly-windows.zip --format=zip VANTOLY)
echo "built build-windows/vantoly.exe, build-windows/vantoly-read.exe and build-windows/vantoly-windows.zip"
