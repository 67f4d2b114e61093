#!/usr/bin/env bash
# The browser build on slow devices, through the project's own server as a real host would
# serve the site:
#   --load   how fast it loads (bench/web/load.mjs): the first drawn frame cold and warm on a
#            simulated slow 4G network with a 4x slower CPU, and the bytes of a first visit and
#            a reload;
#   --paint  what it costs while it runs (bench/web/paint.mjs): the main thread's busy share and
#            the frames asked for on an idle menu and a running question (phone), and the frame
#            rate of a running question (tablet), with a 4x slower CPU.
# Both when neither is named. On demand only, not in CI.
# Usage: scripts/bench-web.sh [--load | --paint] [RUNS]   (default 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/bench-web.sh [--load | --paint] [RUNS]" >&2; exit 2; }
benches=(load paint)
case "${1:-}" in
  --load) benches=(load); shift ;;
  --paint) benches=(paint); shift ;;
  -*) usage ;;
esac
[[ $# -le 1 ]] || usage
runs=${1:-5}
[[ $runs =~ ^[0-9]+$ && $runs -ge 1 ]] || usage

scripts/web.sh --build-only >/dev/null
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
(cd tests/web/browser && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

work=$(mktemp -d)
server_pid=""
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
node app/web/serve.mjs build/web/app/web/site 0 >"$work/server.log" 2>&1 &
server_pid=$!
url=""
for _ in $(seq 1 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/server.log" | head -n1 || true)
  [[ -n "$url" ]] && break
  sleep 0.1
done
[[ -n "$url" ]] || { cat "$work/server.log" >&2; exit 1; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) (other work on the machine moves every figure)"
for bench in "${benches[@]}"; do
  # The worker's own downloads are counted too.
  PW_EXPERIMENTAL_SERVICE_WORKER_NETWORK_EVENTS=1 NUMBLAZE_URL="$url" NUMBLAZE_RUNS="$runs" node "bench/web/$bench.mjs"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
