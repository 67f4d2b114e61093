#!/usr/bin/env bash
# The desktop game in a real window under Xvfb against two floors, in one run: a bare SDL2
# program (a window, a clear and a present once per refresh, bench/desktop/floor.cpp) on the
# renderer the game uses here (SDL's software one) and on OpenGL. Measured from outside by
# bench/desktop/launch.cpp: exec to the first frame presented in the real window, CPU per
# thread from schedstat (the audio thread apart, the X server too), peak memory, and the
# intervals between presents while the time bar drains. Every figure is the median of RUNS
# runs, the programs taking turns within each run; the machine's load is printed before and
# after, since other work on the machine moves every figure. On demand only, not in CI.
#
# Usage: scripts/bench-desktop.sh [RUNS]   (NUMBLAZE_BUILD=folder picks another build; at least 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
[[ $runs =~ ^[0-9]+$ && $runs -ge 1 ]] || { echo "bench-desktop: RUNS must be a positive number"; exit 2; }
build=${NUMBLAZE_BUILD:-build/default}
if [[ -z ${NUMBLAZE_BUILD:-} ]]; then
  scripts/deps.sh scripts/packages-debian-test.txt
  cmake --preset default >/dev/null
  cmake --build --preset default -j 8 --target numblaze numblaze-store nb-desktop-floor nb-desktop-launch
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
printf '[game]\nreduced_motion = true\n' >"$tmp/reduced.toml"

# measure NAME SETTLE MARKS -- PROGRAM...: appends "NAME key value" lines to $tmp/figures.
measure() {
  local name=$1 settle=$2 marks=$3
  shift 4
  "$launch" --settle "$settle" --cpu "$marks" --server-pid "$xvfb_pid" -- "$@" 2>>"$tmp/errors" |
    sed "s/^/$name /" >>"$tmp/figures" || { echo "bench-desktop: $name failed"; tail -n 5 "$tmp/errors"; exit 1; }
  sleep 1  # let the X server finish with the last program before the next one starts
}
# A question that counts down at once: the tutorial already dismissed, no lives lost yet.
question_store() {
  rm -f "$1" "$1-wal" "$1-shm"
  "$tool" --store "$1" set tutorial 1
}

busy() { awk '/^cpu / {print $2+$3+$4+$7+$8, $2+$3+$4+$5+$6+$7+$8}' /proc/stat; }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
read -r busy0 all0 < <(busy)
echo "bench-desktop: $runs runs, display $DISPLAY, load average before: $load_before"
for i in $(seq "$runs"); do
  measure floor_sw 1 10 -- "$floor" --renderer software --report-timing
  measure floor_gl 1 10 -- "$floor" --renderer opengl --report-timing
  rm -f "$tmp/menu.sqlite3"
  measure menu 1 10 -- "$game" --report-timing --store "$tmp/menu.sqlite3"
  # From the first frame: 4.5 s is one question (the 1.3 s fade, then the bar) before its time
  # runs out at 5 s; 10 s takes in two time-outs, their shakes and the reloads.
  question_store "$tmp/question.sqlite3"
  measure question 0 4.5,10 -- "$game" --report-timing --store "$tmp/question.sqlite3" --scene Add
  question_store "$tmp/reduced.sqlite3"
  measure reduced 0 4.5,10 -- "$game" --report-timing --store "$tmp/reduced.sqlite3" --scene Add \
    --settings "$tmp/reduced.toml"
  printf '.'
done
echo
read -r busy1 all1 < <(busy)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() {  # NAME KEY
  awk -v n="$1" -v k="$2" '$1==n && $2==k && $3!="nan" {print $3}' "$tmp/figures" | sort -g |
    awk '{v[NR]=$1} END {if (NR==0) print "nan"; else if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'
}
declare -A fig
for name in floor_sw floor_gl menu question reduced; do
  for key in $(awk -v n="$name" '$1==n {print $2}' "$tmp/figures" | sort -u); do
    fig[$name.$key]=$(median "$name" "$key")
  done
done
args=()
for k in "${!fig[@]}"; do args+=(-v "${k//[@.]/_}=${fig[$k]}"); done

awk "${args[@]}" -v runs="$runs" -v cores="$(nproc)" \
    -v lb="$load_before" -v la="$load_after" -v busy="$(( (busy1 - busy0) * 1000 / (all1 - all0 + 1) ))" '
function ok(c) { return c ? "ok" : "MISSED" }
function ms(v) { return v == "nan" || v == "" ? "-" : sprintf("%.1f ms", v) }
function ms2(v) { return v == "nan" || v == "" ? "-" : sprintf("%.2f ms", v) }
function pc(v) { return v == "" ? "-" : sprintf("%.2f %%", v) }
function x(a, b) { return b > 0 ? sprintf("%.2fx", a / b) : "-" }
function row(what, game, sw, rsw, gl, rgl, target, verdict) {
  printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", what, game, sw, rsw, gl, rgl, target, verdict
}
BEGIN {
  sw_cpu = floor_sw_cpu_total_percent_10; gl_cpu = floor_gl_cpu_total_percent_10
  printf "Medians of %d runs; load average before %s, after %s; the machine (%d cores) was %.1f %% busy meanwhile.\n\n", runs, lb, la, cores, busy / 10
  print "| figure | numblaze | floor, software | ratio | floor, OpenGL | ratio | target | |"
  print "|---|---|---|---|---|---|---|---|"
  row("exec to first presented frame (menu)", ms(menu_first_frame_ms), ms(floor_sw_first_frame_ms), x(menu_first_frame_ms, floor_sw_first_frame_ms),
      ms(floor_gl_first_frame_ms), x(menu_first_frame_ms, floor_gl_first_frame_ms), "<= 1.3x software floor", ok(menu_first_frame_ms <= 1.3 * floor_sw_first_frame_ms))
  row("exec to window map", ms(menu_map_ms), ms(floor_sw_map_ms), x(menu_map_ms, floor_sw_map_ms), ms(floor_gl_map_ms), x(menu_map_ms, floor_gl_map_ms), "", "")
  row("window map to first frame", ms(menu_first_frame_ms - menu_map_ms), ms(floor_sw_first_frame_ms - floor_sw_map_ms), "",
      ms(floor_gl_first_frame_ms - floor_gl_map_ms), "", "<= 50 ms", ok(menu_first_frame_ms - menu_map_ms <= 50))
  row("CPU, 10 s idle in the menu: main thread", pc(menu_cpu_main_percent_10), "", "", "", "", "< 1 % of a core", ok(menu_cpu_main_percent_10 < 1))
  row("CPU, 10 s idle in the menu: audio thread", pc(menu_cpu_audio_percent_10), "", "", "", "", "", "")
  row("CPU, a question (4.5 s: fade, bar): main thread", pc(question_cpu_main_percent_4_5), pc(sw_cpu), x(question_cpu_main_percent_4_5, sw_cpu),
      pc(gl_cpu), x(question_cpu_main_percent_4_5, gl_cpu), "<= the floor loop", ok(question_cpu_main_percent_4_5 <= sw_cpu))
  row("CPU, the same with reduced motion: main thread", pc(reduced_cpu_main_percent_4_5), pc(sw_cpu), x(reduced_cpu_main_percent_4_5, sw_cpu),
      pc(gl_cpu), x(reduced_cpu_main_percent_4_5, gl_cpu), "", "")
  row("fade question / reduced-motion question", x(question_cpu_main_percent_4_5, reduced_cpu_main_percent_4_5), "", "", "", "", "<= 1.5x",
      ok(question_cpu_main_percent_4_5 <= 1.5 * reduced_cpu_main_percent_4_5))
  row("CPU, 10 s of questions (two time-outs): main thread", pc(question_cpu_main_percent_10), pc(sw_cpu), x(question_cpu_main_percent_10, sw_cpu),
      pc(gl_cpu), x(question_cpu_main_percent_10, gl_cpu), "", "")
  row("CPU, the same with reduced motion: main thread", pc(reduced_cpu_main_percent_10), "", "", "", "", "", "")
  row("CPU, 10 s of questions: audio thread", pc(question_cpu_audio_percent_10), "", "", "", "", "", "")
  row("CPU, 10 s of questions: the X server", pc(question_cpu_server_percent_10), pc(floor_sw_cpu_server_percent_10), x(question_cpu_server_percent_10, floor_sw_cpu_server_percent_10),
      pc(floor_gl_cpu_server_percent_10), x(question_cpu_server_percent_10, floor_gl_cpu_server_percent_10), "", "")
  period = question_period_ms
  row("frame interval while the bar drains (4.5 s), median (period " sprintf("%.2f", period) " ms)", ms2(question_interval_median_ms_4_5), ms2(floor_sw_interval_median_ms_10), "",
      ms2(floor_gl_interval_median_ms_10), "", "within 0.2 ms of the period", ok(question_interval_median_ms_4_5 - period <= 0.2 && period - question_interval_median_ms_4_5 <= 0.2))
  row("frame interval while the bar drains, p99", ms2(question_interval_p99_ms_4_5), ms2(floor_sw_interval_p99_ms_10), "", ms2(floor_gl_interval_p99_ms_10), "",
      "within 1 ms of the period", ok(question_interval_p99_ms_4_5 - period <= 1))
  row("frame interval while the bar drains, max", ms2(question_interval_max_ms_4_5), ms2(floor_sw_interval_max_ms_10), "", ms2(floor_gl_interval_max_ms_10), "",
      "<= 1.5 periods", ok(question_interval_max_ms_4_5 <= 1.5 * period))
  row("intervals over 1.5 periods, 10 s of questions (scene loads left out)", sprintf("%d", question_intervals_over_1_5_periods_10), sprintf("%d", floor_sw_intervals_over_1_5_periods_10), "",
      sprintf("%d", floor_gl_intervals_over_1_5_periods_10), "", "0", ok(question_intervals_over_1_5_periods_10 == 0))
  row("frame interval, 10 s of questions: median, p99, max", ms2(question_interval_median_ms_10) ", " ms2(question_interval_p99_ms_10) ", " ms2(question_interval_max_ms_10), "", "", "", "", "", "")
  row("the same with reduced motion", ms2(reduced_interval_median_ms_10) ", " ms2(reduced_interval_p99_ms_10) ", " ms2(reduced_interval_max_ms_10), "", "", "", "", "", "")
  row("a frame'"'"'s work (wake to present returned), median", ms2(question_work_median_ms_10), "", "", "", "", "", "")
  row("a frame'"'"'s work, max (scene loads left out)", ms2(question_work_max_no_load_ms_10), "", "", "", "", "<= 2 ms", ok(question_work_max_no_load_ms_10 <= 2))
  row("a frame'"'"'s CPU (main thread), median", ms2(question_work_cpu_median_ms_10), "", "", "", "", "", "")
  row("a frame'"'"'s CPU, p99", ms2(question_work_cpu_p99_ms_10), "", "", "", "", "", "")
  row("a frame'"'"'s CPU, max (scene loads left out)", ms2(question_work_cpu_max_no_load_ms_10), "", "", "", "", "<= 2 ms", ok(question_work_cpu_max_no_load_ms_10 <= 2))
  row("a frame'"'"'s CPU, max with the scene loads", ms2(question_work_cpu_max_ms_10), "", "", "", "", "", "")
  peak = (menu_peak_rss_kb > question_peak_rss_kb ? menu_peak_rss_kb : question_peak_rss_kb)
  row("peak RSS", sprintf("%.1f MB", peak / 1024), sprintf("%.1f MB", floor_sw_peak_rss_kb / 1024), sprintf("%+.1f MB", (peak - floor_sw_peak_rss_kb) / 1024),
      sprintf("%.1f MB", floor_gl_peak_rss_kb / 1024), sprintf("%+.1f MB", (peak - floor_gl_peak_rss_kb) / 1024), "<= software floor + 15 MB", ok(peak - floor_sw_peak_rss_kb <= 15 * 1024))
}'
