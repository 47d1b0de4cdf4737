#!/usr/bin/env bash
# Draws the PNG icons from the scalable one again, after a change to packaging/icons/dashlight.svg.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
dir="$(cd "$(dirname "$0")/../packaging/icons" && pwd)"
for size in 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" "$dir/dashlight.svg" --output "$dir/dashlight-$size.png"
done
echo "render-icons: wrote $dir/dashlight-{64,128,256,512}.png"
