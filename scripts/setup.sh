#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the packages the build and the tests need (Debian), when missing.
set -euo pipefail
need=()
# cups, printer-driver-cups-pdf and poppler-utils: the test of printing through a real
# print queue (a print server, a PDF printer, and pdftotext to read the PDF back);
# cups-bsd: lpq, which shows the job titles in a queue.
# valgrind and libbenchmark-dev: the benchmarks (scripts/bench.sh).
# strace: the key fuzzing checks every file the program writes; the save-fault test
# kills a save at each of its system calls.
# libsqlite3-dev: vantoly-read --sqlite; python3: the tests of vantoly-read's JSON
# lines, CSV and databases; postgresql: the test that loads its CSV into a server;
# time (/usr/bin/time): the peak memory of vantoly-read in the benchmarks.
# clang-format: scripts/check-format.sh.
# libutf8proc-dev: the test that builds the base-letter table of typed characters again.
for p in cmake ninja-build g++ libncurses-dev libutf8proc-dev libgtest-dev googletest tmux clang clang-format strace \
         cups cups-bsd printer-driver-cups-pdf poppler-utils valgrind libbenchmark-dev \
         libsqlite3-dev python3 postgresql time; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi
