#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the damaged saved histories that recovery is tested on into a folder (default
# tests/data/fixtures/damaged): a history of 20 030 draws saved by the store, then each damage
# (leaves scrambled, sixteen bytes changed, the draws table's root scrambled, the header or the
# first page zeroed, the file cut in half, a hot journal) as <damage>.sqlite, with intact.sqlite
# and recovered.tsv (the draws outside each damage and the draws the salvage recovers). The
# files are the same on every run. Uses the build in LOTTO_BUILD_DIR (default build).
#   scripts/write-damaged-fixtures.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LOTTO_BUILD_DIR:-build}
folder=$(realpath -m "${1:-tests/data/fixtures/damaged}")
cmake --build "$build" --target test_data >/dev/null
LOTTO_DAMAGED_FIXTURES=$folder "$build/tests/test_data" --gtest_also_run_disabled_tests \
  --gtest_filter='DamagedFixtures.*' --gtest_brief=1 >/dev/null
echo "wrote the damaged histories into $folder"
