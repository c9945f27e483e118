#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each in turn.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    (default 60 seconds each, every target)
# Targets: fuzz_pass (decoding pass), fuzz_tmc (TMC records and the station scanner),
# fuzz_language (OpenLanguage and the INI reader), fuzz_store (the settings store's text, read,
# saved and read again), fuzz_update (the update server's answer).
# Seeds are the corpora in fuzz/corpus/<target without fuzz_>/, for fuzz_pass also pieces cut from
# tools/replay/samples/drive.nmea and for fuzz_language the shipped language files. The corpus
# each run grows stays in the build directory; crash reproducers go to $SKYVANE_FUZZ_ARTIFACTS
# (default /tmp/skyvane-fuzz/). A run that finds a fault ends this script with its status.
set -euo pipefail
seconds=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(fuzz_pass fuzz_tmc fuzz_language fuzz_store fuzz_update)
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKYVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}
artifacts=${SKYVANE_FUZZ_ARTIFACTS:-/tmp/skyvane-fuzz/}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSKYVANE_BUILD_FUZZ=ON -DSKYVANE_BUILD_GUI=OFF -DSKYVANE_BUILD_TESTS=OFF -DSKYVANE_BUILD_BENCH=OFF \
  -DSKYVANE_TEST_AREAS="nmea;tools" >/dev/null
ninja -C "$build" -j2 "${targets[@]}"
mkdir -p "$artifacts"

# The pass's seeds: the sample cut at line ends into pieces, each behind a different mode byte.
pass_seeds() {
  local seeds="$build/fuzz-seeds/pass"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  split -C 1500 -d -a 3 "$root/tools/replay/samples/drive.nmea" "$seeds/piece-"
  local i=0 piece
  for piece in "$seeds"/piece-*; do
    printf "\\x$(printf %02x $(( (i * 37) % 256 )))" | cat - "$piece" > "$seeds/seed-$i"
    rm "$piece"
    i=$((i + 1))
  done
  echo "$seeds"
}

for target in "${targets[@]}"; do
  name=${target#fuzz_}
  seeds=("$root/fuzz/corpus/$name")
  max_len=4096
  case $target in
    fuzz_pass) seeds+=("$(pass_seeds)"); max_len=8192 ;;
    fuzz_language) seeds+=("$root/i18n/languages"); max_len=16384 ;;
    fuzz_update) max_len=8192 ;;
  esac
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "== $target: $seconds s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -len_control=0 -print_final_stats=1 \
    -artifact_prefix="$artifacts$name-" "$corpus" "${seeds[@]}"
done
