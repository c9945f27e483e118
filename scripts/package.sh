#!/usr/bin/env bash
# Builds the Debian package: ./build/skyvane_<version>_<arch>.deb (or in $SKYVANE_BUILD_DIR).
#   scripts/package.sh            then: sudo apt-get install ./build/skyvane_*.deb
# Builds the programs first; cpack lays the files out as `cmake --install` does, under /usr,
# and dpkg-shlibdeps (Debian: dpkg-dev) names the libraries the package depends on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKYVANE_BUILD_DIR:-$root/build}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target skyvane skyvane-sim skyvane-replay skyvane_packaging_files
cd "$build"
cpack -G DEB
ls -1 "$build"/skyvane_*.deb
