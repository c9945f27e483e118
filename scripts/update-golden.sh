#!/usr/bin/env bash
# Writes the golden replays next to the samples anew, from skyvane-replay as the tree now builds
# it: run this when a change of what the window shows is meant, and commit the files with it.
#   scripts/update-golden.sh [BUILD_DIR]   (default ./build, configured already)
# tests/tools/replay/golden_replay_test.cpp compares the replay with these files and runs each
# sample with the same options as here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
samples=$root/tools/replay/samples
language=$root/i18n/languages/German.lng

cmake --build "$build" --target skyvane-replay
replay=$build/tools/replay/skyvane-replay

# SAMPLE BAUD GOLDEN: the drive at the old receivers' 4800 baud, the multi-GNSS receiver at a
# current module's 115200.
while read -r sample baud golden; do
  tmp=$(mktemp "$samples/.$golden.XXXXXX")
  if ! "$replay" --baud "$baud" --language "$language" "$samples/$sample" >"$tmp"; then
    rm -f "$tmp"
    echo "update-golden: skyvane-replay failed on $sample" >&2
    exit 1
  fi
  chmod 644 "$tmp"
  mv "$tmp" "$samples/$golden"
  echo "$golden: $(wc -l <"$samples/$golden") lines"
done <<'EOF'
drive.nmea 4800 drive.replay.jsonl
gnss.nmea 115200 gnss.replay.jsonl
EOF
