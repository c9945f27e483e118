#!/usr/bin/env bash
# Builds the decoding-pass fuzzer with clang and runs it.
#   scripts/fuzz.sh [SECONDS]     (default 60)
# Seeds are cut from tools/replay/samples/drive.nmea; the corpus it grows stays in the build
# directory, and crash reproducers go to $SKYVANE_FUZZ_ARTIFACTS (default /tmp/skyvane-fuzz/).
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKYVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}
artifacts=${SKYVANE_FUZZ_ARTIFACTS:-/tmp/skyvane-fuzz/}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSKYVANE_BUILD_FUZZ=ON -DSKYVANE_BUILD_GUI=OFF -DSKYVANE_BUILD_TESTS=OFF -DSKYVANE_BUILD_BENCH=OFF \
  -DSKYVANE_TEST_AREAS="nmea;tools"
ninja -C "$build" -j2 fuzz_pass

# Seeds: the sample cut at line ends into pieces, each behind a different mode byte.
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
mkdir -p "$seeds" "$build/fuzz-corpus" "$artifacts"
split -C 1500 -d -a 3 "$root/tools/replay/samples/drive.nmea" "$seeds/piece-"
i=0
for piece in "$seeds"/piece-*; do
  printf "\\x$(printf %02x $(( (i * 37) % 256 )))" | cat - "$piece" > "$seeds/seed-$i"
  rm "$piece"
  i=$((i + 1))
done

"$build/fuzz/fuzz_pass" -max_total_time="$seconds" -max_len=8192 -len_control=0 -print_final_stats=1 \
  -artifact_prefix="$artifacts" "$build/fuzz-corpus" "$seeds"
