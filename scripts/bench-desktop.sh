#!/usr/bin/env bash
# Start-up, CPU and memory of the desktop game in a real window under Xvfb, side by side with
# the floor: a bare SDL2 program that opens a window and clears and presents every frame.
# Each figure is the median of several runs. On demand only; not part of the test run.
#
# Usage: scripts/bench-desktop.sh [RUNS]   (NUMBLAZE_BUILD=folder picks another build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build=${NUMBLAZE_BUILD:-build/default}
if [[ -z ${NUMBLAZE_BUILD:-} ]]; then
  scripts/deps.sh scripts/packages-debian-test.txt
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target numblaze numblaze-store nb-desktop-floor nb-desktop-launch
fi
game=$build/app/desktop/numblaze
tool=$build/app/desktop/numblaze-store
floor=$build/bench/desktop/nb-desktop-floor
launch=$build/bench/desktop/nb-desktop-launch
for f in "$game" "$tool" "$floor" "$launch"; do [[ -x $f ]] || { echo "bench-desktop: $f is not built"; exit 1; }; done

tmp=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $tmp/display ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$tmp/display")"
export XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# measure NAME SETTLE SECONDS -- PROGRAM...: appends "NAME key value" lines to $tmp/figures.
measure() {
  local name=$1 settle=$2 seconds=$3
  shift 4
  "$launch" --settle "$settle" --cpu "$seconds" -- "$@" 2>>"$tmp/errors" | sed "s/^/$name /" >>"$tmp/figures" \
    || { echo "bench-desktop: $name failed"; tail -n 5 "$tmp/errors"; exit 1; }
  sleep 1  # let the X server finish with the last program before the next one starts
}

echo "bench-desktop: $runs runs each, 10 s of CPU per run, display $DISPLAY"
for i in $(seq "$runs"); do
  measure floor 1 10 -- "$floor" --report-timing
  rm -f "$tmp/menu.sqlite3"
  measure menu 1 10 -- "$game" --report-timing --store "$tmp/menu.sqlite3"
  # A question that counts down: the tutorial already dismissed, so the time bar runs at once.
  rm -f "$tmp/question.sqlite3"
  "$tool" --store "$tmp/question.sqlite3" set tutorial 1
  measure question 0.2 10 -- "$game" --report-timing --store "$tmp/question.sqlite3" --scene Add
  printf '.'
done
echo

median() {  # NAME KEY
  awk -v n="$1" -v k="$2" '$1==n && $2==k {print $3}' "$tmp/figures" | sort -g |
    awk '{v[NR]=$1} END {if (NR==0) print "nan"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'
}
f_map=$(median floor map_ms) f_frame=$(median floor first_frame_ms) f_cpu=$(median floor cpu_percent) f_rss=$(median floor peak_rss_kb)
m_map=$(median menu map_ms) m_frame=$(median menu first_frame_ms) m_cpu=$(median menu cpu_percent) m_rss=$(median menu peak_rss_kb)
q_cpu=$(median question cpu_percent) q_rss=$(median question peak_rss_kb)

awk -v fm="$f_map" -v ff="$f_frame" -v fc="$f_cpu" -v fr="$f_rss" \
    -v mm="$m_map" -v mf="$m_frame" -v mc="$m_cpu" -v mr="$m_rss" -v qc="$q_cpu" -v qr="$q_rss" '
function verdict(ok) { return ok ? "ok" : "MISSED" }
BEGIN {
  peak = (mr > qr ? mr : qr)
  printf "%-36s %12s %12s %10s  %-26s %s\n", "figure", "numblaze", "floor", "ratio", "target", ""
  printf "%-36s %10.1f ms %10.1f ms %9.2fx  %-26s %s\n", "exec to window map", mm, fm, mm / fm, "<= 1.3x floor", verdict(mm <= 1.3 * fm)
  printf "%-36s %10.1f ms %10.1f ms %10s  %-26s %s\n", "exec to first presented frame", mf, ff, "", "", ""
  printf "%-36s %10.1f ms %10.1f ms %10s  %-26s %s\n", "map to first presented frame", mf - mm, ff - fm, "", "<= 50 ms", verdict(mf - mm <= 50)
  printf "%-36s %11.2f %% %11s %10s  %-26s %s\n", "CPU, 10 s idle in the menu", mc, "", "", "< 1% of a core", verdict(mc < 1)
  printf "%-36s %11.2f %% %11.2f %% %9.2fx  %-26s %s\n", "CPU, 10 s of a running question", qc, fc, qc / fc, "<= the floor loop", verdict(qc <= fc)
  printf "%-36s %9.1f MB %9.1f MB %+8.1f MB  %-26s %s\n", "peak RSS", peak / 1024, fr / 1024, (peak - fr) / 1024, "<= floor + 15 MB", verdict(peak - fr <= 15 * 1024)
}'
