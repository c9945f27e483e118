#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#   scripts/run.sh               the program with a simulated receiver (GPS drive and FM/RDS)
#   scripts/run.sh --gnss        the program with a simulated multi-GNSS receiver, 10 fixes a
#                                second at 115200 baud
#   scripts/run.sh --receiver    the program alone, searching the real serial ports
# Without a display it shows what the decoder makes of a recorded drive instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKYVANE_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cmake --build "$build" -j "$(nproc)" --target skyvane-replay
  echo "No display: the decoder's view of a recorded drive follows (skyvane-replay)." >&2
  exec "$build/tools/replay/skyvane-replay" "$root/tools/replay/samples/drive.nmea"
fi

cmake --build "$build" -j "$(nproc)" --target skyvane skyvane-sim
if [[ "${1:-}" == "--receiver" ]]; then
  exec "$build/app/qt/skyvane"
fi

device=(--drive --fm)
if [[ "${1:-}" == "--gnss" ]]; then
  device=(--gnss --rate 10 --baud 115200)
fi

work=$(mktemp -d)
"$build/tools/sim/skyvane-sim" "${device[@]}" --link "$work/gps0" >/dev/null &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -e "$work/gps0" ]] && break; sleep 0.1; done
SKYVANE_PORTS=$work/gps0 "$build/app/qt/skyvane"
