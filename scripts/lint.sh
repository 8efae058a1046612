#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The source gate.
#   scripts/lint.sh                 every C++ file under src tests tools bench follows .clang-format,
#                                   and src/ keeps the layers' include rules (takes a second; run
#                                   it before every commit)
#   scripts/lint.sh --tidy [FILES]  clang-tidy with the root .clang-tidy over FILES (default: every
#                                   .cpp under src), from the compile commands of LOTTO_BUILD_DIR
#                                   (default: build); any finding fails
# clang-format and clang-tidy come from `scripts/install-dependencies.sh --lint`.
set -euo pipefail
cd "$(dirname "$0")/.."

need() {
  command -v "$1" >/dev/null || {
    echo "lint: $1 is missing; scripts/install-dependencies.sh --lint installs it" >&2
    exit 2
  }
}

cxx_files() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) | sort; }

if [ "${1:-}" != --tidy ]; then
  need clang-format
  if ! cxx_files src tests tools bench | xargs -P "$(nproc)" -n 16 clang-format --dry-run -Werror; then
    echo "lint: the files above do not follow .clang-format; clang-format -i FILE... fixes them" >&2
    exit 1
  fi
  cmake -DSOURCE_DIR=src -P tests/support/check_layer_includes.cmake
  exit 0
fi

shift
need clang-tidy
build=${LOTTO_BUILD_DIR:-build}
[ -f "$build/compile_commands.json" ] || {
  echo "lint: $build/compile_commands.json is missing; configure the build first (cmake -S . -B $build)" >&2
  exit 2
}
if [ $# -eq 0 ]; then
  mapfile -t files < <(find src -type f -name '*.cpp' | sort)
else
  files=("$@")
fi
# The Qt classes' moc sources are generated before clang-tidy can read the files that include them.
cmake --build "$build" >/dev/null
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
    --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-sign-conversion ||
  {
    echo "lint: clang-tidy found the problems above" >&2
    exit 1
  }
