#!/usr/bin/env bash
# What the live display costs: the program under its own Xvfb, fed by the simulator playing a
# recorded drive at 1 Hz (4800 baud), measured over a window of WINDOW seconds (default 60)
# that starts WARMUP seconds (default 10) after its window shows the receiver's port; RUNS
# (default 1) such windows one after the other give their median.
# Prints the CPU seconds per minute (user + system, all threads) and the peak resident memory.
#   scripts/perf_live.sh [BUILD_DIR] [RECORDING]
# Needs Xvfb and xdotool (apt-get install xvfb xdotool). Keep the machine otherwise idle.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
recording=${2:-$root/tools/replay/samples/drive.nmea}
window=${WINDOW:-60}
warmup=${WARMUP:-10}
runs=${RUNS:-1}
name=perf_live
# shellcheck source=scripts/perf_xvfb.sh
source "$root/scripts/perf_xvfb.sh"

"$sim" --baud 4800 --play "$recording" --link "$work/gps0" >/dev/null 2>"$work/sim.log" &
pids+=($!)
for _ in $(seq 50); do [[ -e "$work/gps0" ]] && break; sleep 0.1; done

mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  DISPLAY=":$display" SKYVANE_PORTS=$work/gps0 "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")

# The window shows the port in its caption once the search found the receiver.
for _ in $(seq 600); do
  DISPLAY=":$display" xdotool search --name ' - COM1$' >/dev/null 2>&1 && break
  kill -0 "$app_pid" 2>/dev/null || { echo "perf_live: the program ended; its output:" >&2; cat "$work/app.log" >&2; exit 1; }
  sleep 0.1
done
sleep "$warmup"

ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
hz=$(getconf CLK_TCK)
# Consecutive windows of the same run; on a virtual machine one window can be off by a tenth,
# so RUNS > 1 prints each and their median.
figures=()
for ((run = 1; run <= runs; run++)); do
  before=$(ticks "$app_pid")
  sleep "$window"
  after=$(ticks "$app_pid")
  figures+=("$(awk -v a="$after" -v b="$before" -v hz="$hz" -v w="$window" 'BEGIN { printf "%.3f", (a - b) / hz * 60 / w }')")
  if ((runs > 1)); then echo "window $run: CPU ${figures[-1]} s per minute"; fi
done
cpu=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
peak=$(awk '$1 == "VmHWM:" {print $2}' "/proc/$app_pid/status")
awk -v cpu="$cpu" -v w="$window" -v n="$runs" -v kb="$peak" \
  'BEGIN { printf "CPU %.3f s per minute%s, peak RSS %.1f MiB (over %d s)\n", cpu, (n > 1 ? " (median of " n ")" : ""), kb / 1024, w }'
