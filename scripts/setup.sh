#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages a command needs, when missing.
#   bash scripts/setup.sh           what building and running the two programs need
#                                   (scripts/run.sh): a compiler, CMake, Ninja, ncursesw
#                                   SQLite and libpq for vantoly-read. Nothing that
#                                   starts a service.
#   bash scripts/setup.sh --tests   also what the tests and the packaging need
#                                   (scripts/test.sh runs this itself first).
#   bash scripts/setup.sh --bench   what building and running need and what the
#                                   benchmarks need (scripts/bench.sh runs this itself).
#   bash scripts/setup.sh --windows what building and running need and what the
#                                   Windows build needs (scripts/windows.sh runs this).
#   bash scripts/setup.sh --web     also what the browser build and its tests need
#                                   (scripts/web.sh runs this itself).
# Add a package to the list of the command that needs it, in a block of its own with a
# comment saying what needs it.
set -euo pipefail

run_packages=(cmake ninja-build g++ libncurses-dev libsqlite3-dev)
# libpq-dev: vantoly-read --postgresql, the direct load (built without it otherwise).
run_packages+=(libpq-dev)

# The benchmarks (scripts/bench.sh): valgrind and libbenchmark-dev for the figures,
# GoogleTest for the check of the least-bytes reference, tmux to replay a screen's
# bytes, time (/usr/bin/time) for the peak memory of vantoly-read.
bench_packages=(valgrind libbenchmark-dev libgtest-dev googletest tmux time)

# The Windows build (scripts/windows.sh): the mingw-w64 cross compiler (POSIX threads
# flavour) and its tools; wine runs the Windows programs for their tests.
windows_packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine)

test_packages=()
# GoogleTest: the unit tests.
test_packages+=(libgtest-dev googletest)
# tmux: the terminal tests drive the program in a real terminal.
test_packages+=(tmux)
# clang: the sanitizer build and the fuzz targets; clang-format: scripts/check-format.sh.
test_packages+=(clang clang-format)
# strace: the key fuzzing checks every file the program writes; the save-fault test
# kills a save at each of its system calls.
test_packages+=(strace)
# cups, printer-driver-cups-pdf and poppler-utils: the test of printing through a real
# print queue (a print server, a PDF printer, and pdftotext to read the PDF back);
# cups-bsd: lpq, which shows the job titles in a queue.
test_packages+=(cups cups-bsd printer-driver-cups-pdf poppler-utils)
# The Windows build and its tests under wine; GoogleTest's source (googletest) is
# built for Windows there too.
test_packages+=("${windows_packages[@]}")
# The benchmarks are part of the tests (their own checks run in the suite).
test_packages+=("${bench_packages[@]}")
# python3: the tests of vantoly-read's JSON lines, CSV and databases; postgresql: the
# test that loads its CSV into a server.
test_packages+=(python3 postgresql)
# libutf8proc-dev: the test that builds the base-letter table of typed characters again
# from the Unicode decomposition data.
test_packages+=(libutf8proc-dev)
# dpkg-dev (dpkg-shlibdeps) and lintian: the Debian package (scripts/package.sh) and its
# test.
test_packages+=(dpkg-dev lintian)

# The browser build (scripts/web.sh): emscripten, node and npm (for playwright-core,
# which the page's test installs with npm ci), and chromium for that test. node and npm
# come from Debian only where no node is installed: Debian's npm cannot sit beside a
# node installed another way.
web_packages=(emscripten chromium)
if ! command -v node >/dev/null 2>&1; then web_packages+=(nodejs npm); fi
test_packages+=("${web_packages[@]}")

wanted=("${run_packages[@]}")
case "${1:-}" in
  "") ;;
  --tests) wanted+=("${test_packages[@]}") ;;
  --bench) wanted+=("${bench_packages[@]}") ;;
  --web) wanted+=("${web_packages[@]}") ;;
  --windows) wanted+=("${windows_packages[@]}" googletest) ;;
  *)
    echo "usage: bash scripts/setup.sh [--tests | --bench | --web | --windows]" >&2
    exit 2
    ;;
esac

# A package counts as present only when it is installed, not when only its
# configuration files are left after a removal.
need=()
declare -A seen=()
for p in "${wanted[@]}"; do
  [ -z "${seen[$p]:-}" ] || continue
  seen[$p]=1
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  echo "Installing: ${need[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi
