#!/usr/bin/env bash
# Saves each instrument drawn at its design size from a fixed receiver state as
# <box name>.png, and the whole window as GPSWindow.png, into the folder given:
#   scripts/render-instruments.sh <folder> [build-dir]   (default build: ./build)
# Runs offscreen; no X server is needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -lt 1 ]]; then
  echo "usage: $0 <folder> [build-dir]" >&2
  exit 2
fi
out=$1
build=${2:-${SKYVANE_BUILD_DIR:-$root/build}}

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target render_instruments -j "$(nproc)"
QT_QPA_PLATFORM=offscreen "$build/tests/app/qt/render_instruments" "$out"
echo "wrote $(cd "$out" && pwd)/*.png"
