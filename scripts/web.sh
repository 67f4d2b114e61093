#!/usr/bin/env bash
# Builds the browser version, prints its transfer size, and serves it on 127.0.0.1.
# Usage: scripts/web.sh [--build-only] [--port N]
#   --build-only  build and measure, do not serve (the browser tests use this)
#   --port N      serve on port N (default 8080; 0 picks a free one)
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2; }
serve=1
port=8080
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || usage
      port="$2"; shift ;;
    *) usage ;;
  esac
  shift
done

scripts/deps.sh scripts/packages-debian-test.txt
command -v node >/dev/null || scripts/deps.sh <(printf 'nodejs\n')
# Debian's emscripten finds its JavaScript helpers (acorn, ...) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build=build/web
emcmake cmake -S . -B "$build" -DNB_TESTS=OFF -DNB_BENCH=OFF -DNB_DESKTOP=OFF \
  -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build" --target numblaze-web -j "$(nproc)"
site="$build/app/web/site"

# What a player downloads: the page, the script, the module and the two fonts, compressed as
# a server would send them. The budget is 400 KB compressed.
budget=$((400 * 1024))
total_raw=0 total_gz=0 total_br=0
printf '%-32s %10s %10s %10s\n' "file" "bytes" "gzip -9" "brotli"
for f in index.html numblaze.js numblaze.wasm fonts/dejavu-sans.woff2 fonts/dejavu-sans-bold.woff2; do
  [[ -f "$site/$f" ]] || continue
  raw=$(stat -c %s "$site/$f")
  gz=$(gzip -9 -c "$site/$f" | wc -c)
  br=-
  if command -v brotli >/dev/null; then br=$(brotli -q 11 -c "$site/$f" | wc -c); fi
  # Fonts are compressed already; a server sends them as they are.
  if [[ "$f" == *.woff2 ]]; then gz=$raw; [[ "$br" != - ]] && br=$raw; fi
  printf '%-32s %10d %10d %10s\n' "$f" "$raw" "$gz" "$br"
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  [[ "$br" != - ]] && total_br=$((total_br + br))
done
printf '%-32s %10d %10d %10s\n' "total" "$total_raw" "$total_gz" "$([[ $total_br -gt 0 ]] && echo $total_br || echo -)"
awk -v gz="$total_gz" -v br="$total_br" 'BEGIN {
  printf "Transfer: %.1f KB gzip", gz / 1024
  if (br > 0) printf ", %.1f KB brotli", br / 1024
  print " (budget 400 KB compressed)"
}'
if (( total_gz > budget )); then
  echo "The browser build is over its transfer budget." >&2
  exit 1
fi

[[ $serve -eq 1 ]] || exit 0
[[ "$port" != 0 ]] && echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
exec node app/web/serve.mjs "$site" "$port"
