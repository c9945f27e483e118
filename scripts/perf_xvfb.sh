# Shared by the live measurements (sourced, not run): checks that the program, the simulator
# and the X tools are there, gives a scratch folder $work whose processes ($pids, ended in
# reverse order) go at exit, and starts an Xvfb of its own on $display.
# Expects $name (for messages) and $build.
app=$build/app/qt/skyvane
sim=$build/tools/sim/skyvane-sim
for exe in "$app" "$sim"; do
  [[ -x "$exe" ]] || { echo "$name: $exe is missing; build first (scripts/build.sh)" >&2; exit 3; }
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$name: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 3; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=99
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
