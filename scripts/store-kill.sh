#!/usr/bin/env bash
# Kills a process in the middle of saving the settings store, again and again, and checks that
# the store stays whole and the next start leaves no temporary file (the test
# settings_store_kill_test, with more trials than the suite runs).
#   scripts/store-kill.sh [TRIALS]     (default 100; builds ./build first)
set -euo pipefail
trials=${1:-100}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKYVANE_BUILD_DIR:-$root/build}
[[ -f "$build/build.ninja" ]] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target settings_store_kill_test store_writer
SKYVANE_STORE_KILL_TRIALS=$trials "$build/tests/settings/settings_store_kill_test"
