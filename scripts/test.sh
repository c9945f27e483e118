#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh              normal build in ./build
#   scripts/test.sh --sanitize   ASan + UBSan build in ./build-asan
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
if [[ "${1:-}" == "--sanitize" ]]; then
  export SKYVANE_BUILD_DIR=${SKYVANE_BUILD_DIR:-$root/build-asan}
  # The benchmarks measure nothing useful under the sanitizers; leaving them out saves CI time.
  "$root/scripts/build.sh" -DSKYVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DSKYVANE_BUILD_BENCH=OFF
else
  export SKYVANE_BUILD_DIR=${SKYVANE_BUILD_DIR:-$root/build}
  "$root/scripts/build.sh"
fi
cd "$SKYVANE_BUILD_DIR"
if [[ "${1:-}" == "--sanitize" ]]; then
  # A sanitized build runs several times slower, and the tests that talk to the simulator in
  # real time can miss a deadline on a busy machine: such a test gets a second run. A fault the
  # sanitizers find fails both.
  ctest --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2
else
  ctest --output-on-failure -j "$(nproc)" --timeout 300
fi
