#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's test in chromium: serves build-web/site on a free port of 127.0.0.1 with
# scripts/web_serve.js, installs playwright-core (no browser download) from the lock
# file, and runs browser_test.js against the headless program's files.
#
#   run_browser_test.sh [HEADLESS_PROGRAM] [DISKETTE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
headless=${1:-$root/build/vantoly}
diskette=${2:-$root/build-web-native/diskette}
[ -x "$headless" ] || { echo "no headless program $headless"; exit 2; }
[ -d "$root/build-web/site" ] || { echo "no build-web/site: run scripts/web.sh build"; exit 2; }
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
log=$(mktemp)
node "$root/scripts/web_serve.js" "$root/build-web/site" 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 1 100); do
  grep -q '^serving' "$log" && break
  sleep 0.1
done
url=$(sed -n 's/^serving .* on \(http[^ ]*\)$/\1/p' "$log")
[ -n "$url" ] || { echo "the server did not start:"; cat "$log"; exit 1; }
timeout 300 node "$here/browser_test.js" "$url" "$headless" "$diskette"
