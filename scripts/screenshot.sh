#!/usr/bin/env bash
# Writes docs/screenshot.png: a picture of the main window as the program shows it.
#   scripts/screenshot.sh [build-dir]     (default: ./build, as made by scripts/build.sh)
# Builds the program when needed and runs it under a virtual X server. The program itself
# saves the picture: with SKYVANE_SCREENSHOT=<file> it grabs its window about 1.5 s after
# start, writes the PNG and quits, so no X screen-capture tools are needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${SKYVANE_BUILD_DIR:-$root/build}}
out=$root/docs/screenshot.png

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target skyvane -j "$(nproc)"

mkdir -p "$(dirname "$out")"
tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT
SKYVANE_SCREENSHOT=$tmp timeout 120 \
  xvfb-run -a -s "-screen 0 1024x768x24" "$build/app/qt/skyvane"
[[ -s "$tmp" ]] || { echo "no screenshot was written" >&2; exit 1; }
cp "$tmp" "$out"
echo "wrote $out"
