#!/usr/bin/env bash
# The floor under the live display's CPU figure: bench/qt_floor.cpp (a Qt widgets window with a
# 100 ms timer that shows a change seven times a second, and nothing else) under its own Xvfb,
# measured over WINDOW seconds (default 60) after a 5 s warm-up, for each of its modes.
#   scripts/perf_floor.sh [BUILD_DIR]
# Needs Xvfb. Keep the machine otherwise idle.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
window=${WINDOW:-60}
floor=$build/bench/skyvane_qt_floor
[[ -x "$floor" ]] || { echo "perf_floor: $floor is missing; build first (scripts/build.sh)" >&2; exit 3; }
command -v Xvfb >/dev/null || { echo "perf_floor: Xvfb is missing (apt-get install xvfb)" >&2; exit 3; }

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
hz=$(getconf CLK_TCK)
display=99
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids+=("$xvfb")
sleep 1
for mode in 0 1 2; do
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$floor" "$mode" $((window + 10)) >/dev/null 2>&1 &
  pid=$!
  sleep 5
  before=$(ticks "$pid"); xbefore=$(ticks "$xvfb")
  sleep "$window"
  after=$(ticks "$pid"); xafter=$(ticks "$xvfb")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  case $mode in 0) what="100 ms timer alone";; 1) what="timer + a 20x10 box repainted 7/s";; 2) what="timer + a label's text changed 7/s";; esac
  awk -v a="$after" -v b="$before" -v xa="$xafter" -v xb="$xbefore" -v hz="$hz" -v w="$window" -v what="$what" \
    'BEGIN { printf "%-38s CPU %.3f s per minute, Xvfb %.3f\n", what, (a - b) / hz * 60 / w, (xa - xb) / hz * 60 / w }'
done
