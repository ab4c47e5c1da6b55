#!/usr/bin/env bash
# Redraws the icons (make_icons.py) and renders their 48 and 256 pixel PNGs, which are kept
# in the repository so that a build needs no SVG renderer. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
python3 make_icons.py
for svg in *.svg; do
  for size in 48 256; do
    mkdir -p "$size"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$size/${svg%.svg}.png"
  done
done
