#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds and runs the whole test suite twice: a normal build in build/, then the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
# Where clang is installed the sanitizer build uses it and also builds the fuzz
# targets, each of which then runs on its seeds for VANTOLY_FUZZ_SECONDS: by default
# what keeps the whole fuzz step near 45 s on this machine's processors (between 5
# and 20 s a target). scripts/fuzz.sh runs them longer.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the tests need beyond what building needs (scripts/setup.sh lists both).
bash scripts/setup.sh --tests
jobs=$(nproc 2>/dev/null || echo 2)
# Both builds use the strict warnings as errors (VANTOLY_DEV_WARNINGS).
strict=(-DVANTOLY_DEV_WARNINGS=ON)
# The tests labelled "terminal" drive a real terminal in tmux and wait for it to
# settle; on a loaded machine one may miss its moment, so only they are run again
# (up to three runs in all) before they count as failed. Every other test must pass
# on its first run: an intermittent failure there is a fault to find.
retry=(--repeat until-pass:3)
# run_suite BUILD_DIR [CTEST_ARGS...]: the tests without retries, then the terminal ones.
run_suite() {
  local dir=$1
  shift
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure -LE '^terminal$' "$@"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure -L '^terminal$' "${retry[@]}" "$@"
}
# No include from a lower layer of src/ to a higher one.
scripts/check-includes.sh
# Every C++ file formatted as .clang-format says.
bash scripts/check-format.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${strict[@]}"
cmake --build build -j "$jobs"
run_suite build
# The browser build (scripts/web.sh): every key-script case on the WebAssembly build
# under node, then the page in chromium against the files of build/vantoly.
bash scripts/web.sh build
bash scripts/web.sh test
# The Windows build (mingw-w64) and every test of it under wine (tests/windows).
bash scripts/windows.sh --tests
bash tests/windows/run_all.sh build build-windows "$jobs"
# A distribution's build: configured without GoogleTest, installed with DESTDIR, run
# from an empty folder, uninstalled.
bash scripts/install_check.sh build-package
# The Debian package from the same build (nothing compiled again): lintian, and
# installed into this machine, run and purged (as root; skipped elsewhere). The release
# tarball's own check (the whole suite again) is left to scripts/package.sh.
bash scripts/package.sh --quick --build build-package

sanitized=(-DVANTOLY_SANITIZE=ON "${strict[@]}")
fuzz=0
if command -v clang++ >/dev/null 2>&1; then
  # The targets run side by side, one a processor: each gets its share of 45 s.
  targets=$(find tests/fuzz -maxdepth 1 -name '*_fuzz.cpp' | wc -l)
  fuzz_seconds=$((45 * jobs / (targets > 0 ? targets : 1)))
  fuzz_seconds=$((fuzz_seconds < 5 ? 5 : fuzz_seconds > 20 ? 20 : fuzz_seconds))
  sanitized+=(-DCMAKE_CXX_COMPILER=clang++ -DVANTOLY_FUZZ=ON
    "-DVANTOLY_FUZZ_SECONDS=${VANTOLY_FUZZ_SECONDS:-$fuzz_seconds}")
  fuzz=1
else
  echo "clang++ is not installed: the fuzz targets are not built"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${sanitized[@]}"
cmake --build build-asan -j "$jobs"
# The fuzz targets run on their own afterwards, so that they do not take the
# processors from the terminal tests.
run_suite build-asan -E '^fuzz\.'
if [ $fuzz = 1 ]; then
  ctest --test-dir build-asan -j "$jobs" --output-on-failure -R '^fuzz\.'
fi
