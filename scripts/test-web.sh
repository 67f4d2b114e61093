#!/usr/bin/env bash
# The browser tests: builds the web target, serves it on 127.0.0.1 on a free port, and drives
# it in Debian's chromium with playwright-core (tests/web/browser). Never downloads a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh scripts/packages-debian-test.txt
command -v npm >/dev/null || scripts/deps.sh <(printf 'nodejs\nnpm\n')
command -v chromium >/dev/null || { echo "chromium is not on PATH" >&2; exit 1; }

# The site's server on its own (real processes on loopback sockets) and the site's assembly
# steps: no browser needed.
node --test --test-concurrency=1 tests/web/server/ tests/web/site/

# Builds the site and prints its transfer size (fails over budget).
scripts/web.sh --build-only
site=build/web/app/web/site

# playwright-core only: its install step fetches no browser, and none is wanted.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
(cd tests/web/browser && npm ci --no-audit --no-fund --loglevel=error)

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

node app/web/serve.mjs "$site" 0 >"$work/server.log" 2>&1 &
server_pid=$!
url=""
for _ in $(seq 1 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/server.log" | head -n1 || true)
  [[ -n "$url" ]] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.1
done
[[ -n "$url" ]] || { echo "the server did not start" >&2; exit 1; }
echo "Serving the site at $url"

export NUMBLAZE_URL="$url"
export NUMBLAZE_SITE="$root/$site"
export NUMBLAZE_STAGE="$root/build/web/app/web/stage"
export NUMBLAZE_REPORT="$work/report.txt"
export NUMBLAZE_SHOTS="$root/build/web/screenshots"
status=0
(cd tests/web/browser && node --test --test-concurrency=1 ./*.test.mjs) || status=$?

echo "== browser build figures"
grep -h . "$NUMBLAZE_REPORT" 2>/dev/null || true
echo "screenshots: $NUMBLAZE_SHOTS"
exit "$status"
