#!/usr/bin/env bash
# Writes docs/screenshot.png: the main window as the program shows it, with live data from the
# simulated receiver (skyvane-sim --drive --fm on a pseudo-terminal).
#   scripts/screenshot.sh [build-dir]     (default: ./build, as made by scripts/build.sh)
# Builds what is needed and runs the program under a virtual X server in a temporary home.
# The program itself saves the picture: with SKYVANE_SCREENSHOT=<file> it grabs its window
# SKYVANE_SCREENSHOT_DELAY ms after the start-up (default here 40000), writes it and ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${SKYVANE_BUILD_DIR:-$root/build}}
out=$root/docs/screenshot.png

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target skyvane skyvane-sim -j "$(nproc)"

work=$(mktemp -d)
sim_pid=
cleanup() {
  [[ -n "$sim_pid" ]] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
"$build/tools/sim/skyvane-sim" --drive --fm --link "$work/gps0" >"$work/sim.out" 2>/dev/null &
sim_pid=$!
for _ in $(seq 50); do [[ -e "$work/gps0" ]] && break; sleep 0.1; done

mkdir -p "$(dirname "$out")" "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
SKYVANE_PORTS=$work/gps0 SKYVANE_SCREENSHOT=$work/shot.png \
SKYVANE_SCREENSHOT_DELAY=${SKYVANE_SCREENSHOT_DELAY:-40000} timeout 180 \
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/qt/skyvane"
[[ -s "$work/shot.png" ]] || { echo "no screenshot was written" >&2; exit 1; }
cp "$work/shot.png" "$out"
echo "wrote $out"
