#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the cross-built file layer tests under wine, in a fresh prefix.
#   unit_under_wine.sh FILE_LAYER_TESTS_EXE
set -u
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
WINE_WORK=$(mktemp -d)
trap 'wine_done; rm -rf "$WINE_WORK"' EXIT
. "$here/wine_env.sh"
cd "$WINE_WORK" && timeout 300 wine "$exe" --gtest_brief=1
