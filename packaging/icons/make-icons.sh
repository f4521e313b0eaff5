#!/usr/bin/env bash
# Draws the icon's PNGs from quince.svg, at the sizes the hicolor theme and
# the window and the web page use. Run it after changing the SVG (needs rsvg-convert, from
# Debian's librsvg2-bin, and ImageMagick); the pictures are committed, so
# building needs neither.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 192 256 512; do
  rsvg-convert -w "$size" -h "$size" quince.svg -o "quince-$size.png"
done
# For the page's launchers that cut the icon to a shape of their own.
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" quince-maskable.svg -o "quince-maskable-$size.png"
done
# The window's own icon, which SDL reads without any image library (ImageMagick).
convert quince-64.png -define bmp:format=bmp4 quince-64.bmp
