#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need. Idempotent: only what
# is missing is installed. Runs apt-get as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-liberation2 fonts-dejavu-core
  dbus-daemon
  # The accessibility-event test: an AT-SPI bus beside Xvfb.
  at-spi2-core
  # The packaging tests: the Debian package, its check, and the desktop files and manual pages.
  dpkg-dev lintian desktop-file-utils appstream man-db groff-base
  # The gpsd source's tests: a real gpsd fed by gpsfake.
  gpsd gpsd-clients
  # The GPX tests check that the files are well-formed XML.
  libxml2-utils
  # The performance scripts drive the window and measure the side-by-side figures.
  xdotool python3-pil
)
# Optional extras for the fuzzer target: "$0 --fuzz".
if [[ "${1:-}" == "--fuzz" ]]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
