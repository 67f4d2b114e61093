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
command -v npm >/dev/null || scripts/deps.sh <(printf 'nodejs\nnpm\n')
# What the site's assembler uses (app/web/package.json: terser), at the pinned versions.
(cd app/web && npm ci --no-audit --no-fund --loglevel=error)
# Debian's emscripten finds its JavaScript helpers (acorn, ...) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The icons are drawn by a native program (the desktop's icon tool); it is built first.
host=build/host-tools
cmake -S . -B "$host" -DNB_TESTS=OFF -DNB_BENCH=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$host" --target numblaze-icon -j "$(nproc)" >/dev/null

build=build/web
emcmake cmake -S . -B "$build" -DNB_TESTS=OFF -DNB_BENCH=OFF -DNB_DESKTOP=OFF \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DNB_ICON_TOOL="$PWD/$host/app/desktop/numblaze-icon" >/dev/null
cmake --build "$build" --target numblaze-site -j "$(nproc)"
site="$build/app/web/site"

# What a first visit downloads (the page, its script, module and fonts, then the manifest, the
# icons and the service worker with what it keeps offline), as the server sends it: the
# precompressed copy where there is one. The budget is 400 KB compressed.
budget=$((400 * 1024))
total_raw=0 total_gz=0 total_br=0
# What the first frame waits for, as brotli, each with a budget of its own a little above what
# it is (docs/web.md, scripts/bench-web.sh --load). On a slow phone line the page (with the
# script and the module's data in it) arrives while the module's request is on its way: past
# about 34 KB it would share the line with the module. Every KB of the module costs the first
# frame about 5 ms.
page_budget=$((34 * 1024)) module_budget=$((140 * 1024))
page_br=0 module_br=0
printf '%-40s %10s %10s %10s\n' "file" "bytes" "gzip -9" "brotli"
while read -r f; do
  raw=$(stat -c %s "$site/$f")
  gz=$raw br=$raw
  [[ -f "$site/$f.gz" ]] && gz=$(stat -c %s "$site/$f.gz")
  [[ -f "$site/$f.br" ]] && br=$(stat -c %s "$site/$f.br")
  printf '%-40s %10d %10d %10d\n' "$f" "$raw" "$gz" "$br"
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  total_br=$((total_br + br))
  [[ "$f" == index.html ]] && page_br=$br
  [[ "$f" =~ ^numblaze\.[0-9a-f]+\.wasm$ ]] && module_br=$br
done < <(cd "$site" && find . -type f ! -name '*.br' ! -name '*.gz' ! -name 'LICENSE*' ! -name robots.txt ! -name _headers \
           -printf '%P\n' | sort)
printf '%-40s %10d %10d %10d\n' "total" "$total_raw" "$total_gz" "$total_br"
awk -v gz="$total_gz" -v br="$total_br" 'BEGIN {
  printf "Transfer: %.1f KB gzip, %.1f KB brotli (budget 400 KB compressed)\n", gz / 1024, br / 1024
}'
awk -v p="$page_br" -v m="$module_br" 'BEGIN {
  printf "Before the first frame: the page %.1f KB brotli (budget 34 KB), the module %.1f KB (budget 140 KB)\n", p / 1024, m / 1024
}'
if (( total_gz > budget )); then
  echo "The browser build is over its transfer budget." >&2
  exit 1
fi
if (( page_br > page_budget || module_br > module_budget )); then
  echo "The page or the module is over its budget (34 and 140 KB brotli): each KB more delays a" \
       "slow phone's first frame (docs/web.md, scripts/bench-web.sh --load)." >&2
  exit 1
fi

[[ $serve -eq 1 ]] || exit 0
[[ "$port" != 0 ]] && echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
exec node app/web/serve.mjs "$site" "$port"
