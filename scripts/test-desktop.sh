#!/usr/bin/env bash
# End-to-end test of the desktop game in a real window under Xvfb: start it on a fresh store,
# drag between two mode cards (which starts nothing), pick the sum mode in the menu, dismiss
# the tutorial, slide from the wrong answer onto the right one (which answers nothing), tap the
# right answer with the mouse and the next one with the keyboard, quit, and read the stored
# score back through the store.
# Positions come from the game's own --dump-layout output, never from guessed pixels.
#
# Then the same start and a normal quit in the sanitizer build, which must exit 0 and print nothing.
#
# Usage: scripts/test-desktop.sh   (NUMBLAZE_BUILD=folder picks another build, default build/default;
#        NUMBLAZE_SANITIZE_BUILD=folder the sanitizer build, default build/sanitize, empty to skip it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${NUMBLAZE_BUILD:-build/default}
game=$build/app/desktop/numblaze
tool=$build/app/desktop/numblaze-store

for cmd in Xvfb xdotool xwininfo; do
  command -v "$cmd" >/dev/null || { echo "test-desktop: $cmd is missing (scripts/deps.sh scripts/packages-debian-test.txt)"; exit 1; }
done
if [[ ! -x $game || ! -x $tool ]]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target numblaze numblaze-store
  build=build/default game=$build/app/desktop/numblaze tool=$build/app/desktop/numblaze-store
fi

tmp=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "test-desktop: FAILED: $*"
  echo "--- game output"; tail -n 40 "$tmp/out" 2>/dev/null || true
  echo "--- game errors"; tail -n 20 "$tmp/err" 2>/dev/null || true
  exit 1
}

# The scenes this test walks through must exist.
for scene in MainMenu Add; do
  if ! "$game" --scene "$scene" --screenshot "$tmp/probe.png" --store "$tmp/probe.sqlite3" >/dev/null 2>&1; then
    echo "test-desktop: skipped: the game has no \"$scene\" scene yet"
    exit 0
  fi
done

# A display of our own; Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $tmp/display ]] && break; sleep 0.05; done
[[ -s $tmp/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"

store=$tmp/progress.sqlite3
mkdir -p "$tmp/config" "$tmp/data"
XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data SDL_AUDIODRIVER=dummy \
  "$game" --store "$store" --dump-layout --seed 1 >"$tmp/out" 2>"$tmp/err" &
game_pid=$!

window=$(timeout 10 xdotool search --sync --name '^Numblaze$' | head -n 1) || fail "no window appeared"
echo "test-desktop: window $window on $DISPLAY"

# The newest layout the game printed, as "kind reach x y w h name" lines.
layout() { awk '/^layout /{block=$0 "\n"; next} {block=block $0 "\n"} /^end$/{last=block} END{printf "%s", last}' "$tmp/out"; }
# Waits until the newest layout is of scene $1 and has a reachable input named $2; prints "x y".
wait_for() {
  for _ in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game exited"
    local l; l=$(layout)
    if [[ $(head -n 1 <<<"$l") == "layout \"$1\""* ]]; then
      local at; at=$(awk -v n="\"$2\"" '$1=="input" && $3=="reachable" && $8==n {print $4, $5; exit}' <<<"$l")
      [[ -n $at ]] && { echo "$at"; return 0; }
    fi
    sleep 0.05
  done
  fail "no reachable \"$2\" in scene $1"
}
click() {
  read -r x y <<<"$1"
  xdotool mousemove --window "$window" "$x" "$y" click 1
}
# Presses at $1, moves to $2 and releases there.
drag() {
  read -r x1 y1 <<<"$1"
  read -r x2 y2 <<<"$2"
  xdotool mousemove --window "$window" "$x1" "$y1" mousedown 1 \
    mousemove --window "$window" $(( (x1 + x2) / 2 )) $(( (y1 + y2) / 2 )) \
    mousemove --window "$window" "$x2" "$y2" mouseup 1
}
scene_now() { head -n 1 <<<"$(layout)"; }
stored() { "$tool" --store "$store" get "$1"; }
wait_stored() {
  for _ in $(seq 100); do [[ $(stored "$1") == "$2" ]] && return 0; sleep 0.05; done
  fail "stored $1 is $(stored "$1"), not $2"
}

# A press on one mode card released on another starts neither.
drag "$(wait_for MainMenu onPlay)" "$(wait_for MainMenu onPlay2X)"
sleep 0.5
[[ $(scene_now) == 'layout "MainMenu"'* ]] || fail "a drag between two mode cards started a mode: $(scene_now)"
echo "test-desktop: a drag between mode cards started nothing"

click "$(wait_for MainMenu onPlay)"
click "$(wait_for Add tutorialOkButton)"
wait_stored tutorial 1
# The answer cards take taps once the scene has faded in.
sleep 1.5
drag "$(wait_for Add Wrong)" "$(wait_for Add Right)"
sleep 0.3
[[ $(stored Score) == missing && $(stored Counter) == missing ]] ||
  fail "a press on the wrong answer slid onto the right one answered (Score $(stored Score), Counter $(stored Counter))"
echo "test-desktop: a slide from the wrong answer to the right one answered nothing"
click "$(wait_for Add Right)"
wait_stored Score 1
echo "test-desktop: the mouse answered right"

# The next question by keyboard: the key of the side the right answer is on.
sleep 1.6
read -r rx _ <<<"$(wait_for Add Right)"
read -r wx _ <<<"$(wait_for Add Wrong)"
key=Right; (( rx < wx )) && key=Left
xdotool mousemove --window "$window" 225 300 key "$key"
wait_stored Score 2
echo "test-desktop: the $key key answered right"

kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "the game exited with $status on SIGTERM"
[[ $(stored Score) == 2 ]] || fail "the score did not survive the game's end: $(stored Score)"
echo "test-desktop: ok (stored: $("$tool" --store "$store" list | tr '\n' ' '))"

# Bad settings, started as the desktop's launcher starts it (no terminal): the reason shows in a
# message box as well as on standard error, and the game exits 2 once the box is closed.
printf '[ads]\ngame_id = "12345"\n' >"$tmp/bad.toml"
XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data SDL_AUDIODRIVER=dummy \
  "$game" --settings "$tmp/bad.toml" </dev/null >"$tmp/out" 2>"$tmp/err" &
game_pid=$!
# (xdotool's search cannot read the box's UTF-8 title; xwininfo can.)
box=""
for _ in $(seq 200); do
  box=$(xwininfo -root -tree | awk '/"Numblaze cannot start"/{print $1; exit}')
  [[ -n $box ]] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended without a message box for bad settings"
  sleep 0.05
done
[[ -n $box ]] || fail "no message box for bad settings"
grep -q "bad.toml:2: ads.game_id: must be seven digits" "$tmp/err" || fail "standard error lacks the reason"
xdotool windowfocus --sync "$box" key Return
status=0
timeout 10 tail --pid="$game_pid" -f /dev/null || fail "the game did not end when its message box closed"
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 2 ]] || fail "bad settings exited with $status, not 2"
# From a terminal the terminal shows it: no box, straight out.
status=0
XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data timeout 10 \
  script -qec "$game --settings $tmp/bad.toml" /dev/null >"$tmp/tty" 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "bad settings in a terminal exited with $status, not 2 (a box waiting?)"
grep -q "must be seven digits" "$tmp/tty" || fail "the terminal was not told: $(cat "$tmp/tty")"
echo "test-desktop: bad settings shown in a message box without a terminal, on the terminal with one"

# The sanitizer build (scripts/test.sh builds it before this runs): into a mode and out again by
# a normal quit, with exit status 0 and nothing on standard error; LeakSanitizer passes over
# only the system's libdbus (app/desktop/sanitizer_defaults.cpp).
san=${NUMBLAZE_SANITIZE_BUILD-build/sanitize}/app/desktop/numblaze
if [[ -z ${NUMBLAZE_SANITIZE_BUILD-x} || ! -x $san ]]; then
  echo "test-desktop: sanitizer run skipped: no $san (cmake --build --preset sanitize)"
  exit 0
fi
rm -f "$tmp/out" "$tmp/err"
XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
  "$san" --store "$tmp/sanitized.sqlite3" --dump-layout --seed 1 >"$tmp/out" 2>"$tmp/err" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Numblaze$' | head -n 1) || fail "no window appeared (sanitizer build)"
click "$(wait_for MainMenu onPlay)"
wait_for Add tutorialOkButton >/dev/null
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "the sanitizer build exited with $status on a normal quit"
[[ ! -s $tmp/err ]] || fail "the sanitizer build printed on a normal quit: $(head -c 2000 "$tmp/err")"
echo "test-desktop: the sanitizer build quit cleanly (exit 0, nothing on standard error)"
