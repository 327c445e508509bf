#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser figures of BENCHMARKS.md: builds the site (scripts/web.sh build) and a
# reference site beside it (the same page with a script that only draws recorded
# cells), serves both on free ports of 127.0.0.1, and prints the rows.
#
#   bash bench/web_figures.sh [RUNS]    RUNS: fresh visits for the first frame (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
[ -f build-web/site/index.html ] || bash scripts/web.sh build >&2
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
static=build-web/bench-static
rm -rf "$static"
mkdir -p "$static"
cp build-web/site/index.html build-web/site/page.js build-web/site/page.css "$static"/
logs=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$logs"' EXIT
# Each server is started here, not in a subshell, so that the trap ends it.
serve() {  # serve DIR NAME: starts a server; its URL is then in $logs/NAME.url
  node scripts/web_serve.js "$1" 0 >"$logs/$2" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    grep -q '^serving' "$logs/$2" && break
    sleep 0.1
  done
  sed -n 's/^serving .* on \(http[^ ]*\)$/\1/p' "$logs/$2" >"$logs/$2.url"
}
serve build-web/site site
serve "$static" static
site_url=$(cat "$logs/site.url")
static_url=$(cat "$logs/static.url")
node bench/web/figures.js build-web/site "$site_url" "$static" "$static_url" \
  tests/e2e/cases/screen13_walk_freshman/keys "${1:-9}"
