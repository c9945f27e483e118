#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKYVANE_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  cmake --build "$build" -j "$(nproc)" --target skyvane
  exec "$build/app/qt/skyvane" "$@"
fi
# Without a display: show what the decoder makes of a recorded drive.
cmake --build "$build" -j "$(nproc)" --target skyvane-replay
exec "$build/tools/replay/skyvane-replay" "$root/tools/replay/samples/drive.nmea"
