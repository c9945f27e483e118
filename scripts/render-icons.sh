#!/usr/bin/env bash
# Renders the icon's PNG sizes from packaging/icons/org.skyvane.Skyvane.svg into
# packaging/icons/<N>x<N>/. The PNGs are committed, so the build needs no SVG renderer; run this
# after changing the drawing. Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
icons=$root/packaging/icons
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$icons/org.skyvane.Skyvane.svg" -o "$icons/${size}x${size}/org.skyvane.Skyvane.png"
done
echo "rendered $icons/*x*/org.skyvane.Skyvane.png"
