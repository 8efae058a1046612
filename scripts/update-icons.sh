#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the desktop's icon files again with the built render_icon and overwrites
# packaging/icons/hicolor: a PNG at each size the desktop asks for and the scalable SVG, all from
# the shapes of the window icon (src/resources/pictures.cpp). Run it when the icon is meant to
# change, look at the pictures, and commit them; a test checks that they are what the tool draws.
#   scripts/update-icons.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target render_icon
icons=packaging/icons/hicolor
rm -rf "$icons"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$icons/${size}x${size}/apps"
  "$build/tools/render_icon" "$icons/${size}x${size}/apps/lotto-analyzer.png" "$size"
done
mkdir -p "$icons/scalable/apps"
"$build/tools/render_icon" "$icons/scalable/apps/lotto-analyzer.svg"
git status --short "$icons"
