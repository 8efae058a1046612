#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws every picture listed in tests/golden/cases.txt again with the built lotto-report and
# overwrites tests/golden/*.png. Run it only when a screen is meant to look different, and look
# at every changed image before committing it.
#   scripts/update-golden-images.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target lotto-report
export QT_QPA_PLATFORM=offscreen
rm -f tests/golden/*.png
while read -r name args; do
  case "$name" in '' | '#'*) continue ;; esac
  # shellcheck disable=SC2086  # the arguments are words on purpose
  "$build/src/lotto-report" render $args --builtin -o "tests/golden/$name.png"
done < tests/golden/cases.txt
git status --short tests/golden
