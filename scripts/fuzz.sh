#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The longer fuzz run: builds the fuzz targets with clang and the sanitizers in
# build-fuzz/, runs each for SECONDS (default 600) on its corpus, then the key
# fuzzing of the whole program on RUNS random key scripts (default 500).
#
#   bash scripts/fuzz.sh [SECONDS [RUNS [FIRST_SEED]]]
#
# New inputs that reach new code are kept in build-fuzz/tests/fuzz/corpus/NAME;
# an input that fails is written to build-fuzz/tests/fuzz/artifacts/NAME/ and can be
# replayed with build-fuzz/tests/fuzz/fuzz_NAME FILE. A key script that fails is
# kept and named in the output.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
runs=${2:-500}
first=${3:-$(date +%s)}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVANTOLY_SANITIZE=ON -DVANTOLY_FUZZ=ON "-DVANTOLY_FUZZ_SECONDS=$seconds"
cmake --build build-fuzz -j "$jobs" --target fuzz_targets vantoly diskette key_fuzz_script
ctest --test-dir build-fuzz -j "$jobs" --output-on-failure -R '^fuzz\.'
walks=()
for w in screen2_born_in_state screen2_other_country screen6_transfer_to_screen10 \
  screen11_home_state_college screen12_another_course_yes screen13_walk_freshman screen13_walk_transfer; do
  [ -f "tests/e2e/cases/$w/keys" ] && walks+=("tests/e2e/cases/$w/keys")
done
bash tests/fault/key_fuzz.sh build-fuzz/vantoly build-fuzz/diskette build-fuzz/tests/fault/key_fuzz_script \
  "$first" "$runs" 1500 "${walks[@]}"
