#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws every screen of the program into docs/screenshots/ with `lotto-report render`, on the
# built-in draws so that the pictures do not depend on what you saved. The random numbers are
# new at every run. Usage: scripts/make-screenshots.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/docs/screenshots"

cmake --build "$build" --target lotto-report
report="$build/src/lotto-report"
mkdir -p "$out"

shot() {
  local name="$1"
  shift
  "$report" render "$@" --builtin --window -o "$out/$name.png"
  echo "$out/$name.png"
}

shot main main
shot frequency frequency
shot regression regression --number 17
shot conjunction conjunction --number 20 --period 2
shot overdue overdue
shot patterns patterns --number 9
shot skipping skipping --number 7 --period 6
shot random random
shot chart-date chart-date
shot entry-date entry-date
shot graph-date graph-date --index 600
shot chart chart --index 1016
shot trend trend --number 5 --index 600
shot entry entry --index 1017

# The Statistics dialogs on the built-in draws, as their tests on Qt's offscreen platform show
# them.
cmake --build "$build" --target test_desktop
LOTTO_SCREENSHOT_DIR="$out" QT_QPA_PLATFORM=offscreen "$build/tests/test_desktop" \
  --gtest_filter='CheckNumbersDialog.ShowsTheSame*:FairnessDialog.*:HintsDialog.ShowsTheSame*' >/dev/null
for name in check-numbers-dialog fairness-dialog hints-dialog; do echo "$out/$name.png"; done
