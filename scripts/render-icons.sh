#!/usr/bin/env bash
# Renders the program's icon from its SVG into the PNG sizes a desktop menu
# asks for (needs rsvg-convert, Debian package librsvg2-bin). Run it after
# changing data/icons/*.svg and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
id=example.korvelund.Korvelund
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$id.svg" -o "hicolor/${size}x${size}/apps/$id.png"
done
