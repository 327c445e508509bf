#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program in a web browser.
#   bash scripts/web.sh build          builds build-web/site/: index.html, the page's
#                                      script and style, the program (vantoly.js,
#                                      vantoly.wasm) and its data files (vantoly.data);
#                                      also build-web/vantoly-node.js, the headless
#                                      program under node that the tests run.
#   bash scripts/web.sh serve [PORT]   serves build-web/site/ on 127.0.0.1 (default 8080).
#   bash scripts/web.sh test           the browser build's tests: every key-script case
#                                      under node, then the page in chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${VANTOLY_JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

build() {
  bash scripts/setup.sh --web
  # The program diskette (its data files and the compiled help) from a native build of
  # the tools alone.
  cmake -S . -B build-web-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOLY_TESTS=OFF \
    "${launcher[@]}" >/dev/null
  cmake --build build-web-native -j "$jobs" --target diskette >/dev/null
  # The page's program diskette: the same files, with the browser's key help (its
  # second bindings for the Ctrl keys a browser keeps) in place of the terminal's.
  local disk=build-web-native/web-diskette
  mkdir -p "$disk"
  cp -p build-web-native/diskette/* "$disk"/
  awk -v keys=web/keys_help.src '
    /^@ 2000 KEYS/ { while ((getline line < keys) > 0) print line; skip = 1; next }
    skip && /^@ / { skip = 0 }
    !skip { print }' tools/data-src/help.src >build-web-native/help-web.src
  build-web-native/tools/helpc build-web-native/help-web.src build-web-native/help-web.new
  cmp -s build-web-native/help-web.new build-web-native/help-web.hlp ||
    mv build-web-native/help-web.new build-web-native/help-web.hlp
  cp -p build-web-native/help-web.hlp "$disk/OVKHELP.HLP"
  # Debian's emscripten: its cache is the packaged one (frozen), and its optimizer
  # needs node's acorn, which Debian keeps in /usr/share/nodejs.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOLY_TESTS=OFF \
    -DVANTOLY_STATIC_RUNTIME=OFF -DVANTOLY_WEB_DISKETTE="$root/$disk" \
    "${launcher[@]}" >/dev/null
  cmake --build build-web -j "$jobs"
  echo "built build-web/site/ ($(du -sk build-web/site | cut -f1) KB)"
}

case "${1:-}" in
  build) build ;;
  serve)
    [ -f build-web/site/index.html ] || build
    exec node scripts/web_serve.js build-web/site "${2:-8080}"
    ;;
  test)
    [ -f build-web/site/index.html ] || build
    bash tests/web/run_node_cases.sh build-web build-web-native/diskette "$jobs"
    # The browser's key help names the second bindings of the Ctrl keys.
    grep -q "Alt-T      delete to the start of the next word" build-web-native/help-web.hlp || {
      echo "the page's help file lacks the browser's key help"
      exit 1
    }
    bash tests/web/run_browser_test.sh
    ;;
  *)
    echo "usage: bash scripts/web.sh build | serve [PORT] | test" >&2
    exit 2
    ;;
esac
