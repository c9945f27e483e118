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
ctest --output-on-failure -j "$(nproc)" --timeout 300
