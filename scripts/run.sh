#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds both programs (build/vantoly, and the reader of the saved files,
# build/tools/vantoly-read/vantoly-read) and starts the program on the bundled data. The program runs from its own
# drive A: folder, build/drive-a: the data files are refreshed there from the assembled
# program diskette at every start, and what the program wrote there (the saved
# application, the submission file, its marks) stays.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target vantoly vantoly-read diskette >/dev/null
mkdir -p build/drive-a build/drive-b
cp -p build/diskette/* build/drive-a/
exec build/vantoly --drive-a build/drive-a --drive-b build/drive-b "$@"
