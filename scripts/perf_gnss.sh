#!/usr/bin/env bash
# What the live display costs with a fast multi-GNSS receiver, and how soon it shows a fix: the
# program under its own Xvfb, fed by the simulator's multi-GNSS receiver at 10 fixes a second
# (115200 baud), measured over a window of WINDOW seconds (default 60) that starts WARMUP seconds
# (default 10) after its window shows the receiver's port.
# Prints the CPU seconds per minute (user + system, all threads), the peak resident memory, and
# the delay from a GGA sentence's last byte leaving the simulator (its --sent-log) to a pass of
# the program showing that fix (the log the program writes to SKYVANE_SHOWN_LOG; both lines
# "<CLOCK_MONOTONIC ms> <UTC time field>", matched by the time field): the largest and the 95th
# percentile over the fixes sent in the window.
#   scripts/perf_gnss.sh [BUILD_DIR]
# Needs Xvfb and xdotool (apt-get install xvfb xdotool). Keep the machine otherwise idle.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
window=${WINDOW:-60}
warmup=${WARMUP:-10}
# Fixes sent at the window's end are given this long to be shown.
grace=2
name=perf_gnss
# shellcheck source=scripts/perf_xvfb.sh
source "$root/scripts/perf_xvfb.sh"

sent=$work/sent.log
shown=$work/shown.log
: >"$sent"
: >"$shown"
"$sim" --gnss --rate 10 --baud 115200 --sent-log "$sent" --link "$work/gps0" >/dev/null 2>"$work/sim.log" &
pids+=($!)
for _ in $(seq 50); do [[ -e "$work/gps0" ]] && break; sleep 0.1; done

mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  DISPLAY=":$display" SKYVANE_PORTS=$work/gps0 SKYVANE_SHOWN_LOG=$shown "$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")

# The window shows the port in its caption once the search found the receiver.
found=0
for _ in $(seq 600); do
  if DISPLAY=":$display" xdotool search --name ' - COM1$' >/dev/null 2>&1; then found=1; break; fi
  kill -0 "$app_pid" 2>/dev/null || { echo "perf_gnss: the program ended; its output:" >&2; cat "$work/app.log" >&2; exit 1; }
  sleep 0.1
done
((found)) || { echo "perf_gnss: the program did not find the receiver (115200 baud) within 60 s" >&2; exit 1; }
sleep "$warmup"

# Without the program's log there is no delay to measure: say so now, not after the window.
if [[ ! -s "$shown" ]]; then
  echo "perf_gnss: the program had the receiver for ${warmup} s but wrote nothing to SKYVANE_SHOWN_LOG;" \
    "this build does not log the positions it shows" >&2
  exit 1
fi

ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
hz=$(getconf CLK_TCK)
first_sent=$(($(wc -l <"$sent") + 1))
before=$(ticks "$app_pid")
sleep "$window"
after=$(ticks "$app_pid")
last_sent=$(wc -l <"$sent")
sleep "$grace"
peak=$(awk '$1 == "VmHWM:" {print $2}' "/proc/$app_pid/status")

awk -v a="$after" -v b="$before" -v hz="$hz" -v w="$window" -v kb="$peak" \
  'BEGIN { printf "CPU %.3f s per minute, peak RSS %.1f MiB (over %d s)\n", (a - b) / hz * 60 / w, kb / 1024, w }'

# The delay of each fix sent in the window that a pass showed; a time field is the same time
# however many digits its fraction has.
awk -v first="$first_sent" -v last="$last_sent" '
  function key(t) { return t ~ /^[0-9]+(\.[0-9]*)?$/ ? sprintf("%.3f", t + 0) : t }
  FILENAME == ARGV[1] && NF >= 2 { k = key($2); if (!(k in shown) || $1 < shown[k]) shown[k] = $1; next }
  FILENAME == ARGV[2] && FNR >= first && FNR <= last && NF >= 2 {
    sent++
    k = key($2)
    if (k in shown) { n++; d[n] = shown[k] - $1 }
  }
  END {
    if (sent == 0) { print "perf_gnss: the simulator sent no fix in the window" > "/dev/stderr"; exit 1 }
    if (n == 0) { print "perf_gnss: none of the " sent " fixes sent in the window was shown" > "/dev/stderr"; exit 1 }
    # Sorted by insertion, n is a few hundred.
    for (i = 2; i <= n; i++) { v = d[i]; for (j = i - 1; j >= 1 && d[j] > v; j--) d[j + 1] = d[j]; d[j + 1] = v }
    rank = int(0.95 * n); if (rank < 0.95 * n) rank++
    printf "GGA to shown: max %.0f ms, 95th percentile %.0f ms (%d of %d fixes sent shown)\n", d[n], d[rank], n, sent
  }' "$shown" "$sent"
