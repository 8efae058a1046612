#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the build, the program and the tests need (only the missing
# ones). Runs apt-get through sudo when not started as root. With --lint also the tools of
# scripts/lint.sh (clang-format, clang-tidy), which CI and the developers need and users do not.
# With --bench also the SQLite shell, the floor bench/run-benchmarks.sh times the store against.
# With --package also what checks and builds the Debian package (the .desktop and AppStream
# validators, dpkg-shlibdeps, file, lintian). With --wayland also the headless compositors and
# Qt's Wayland platform that scripts/check-wayland-second-copy.sh runs the program on, and the
# protocol description its token client is built from.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libwayland-dev
  libsqlite3-dev libboost-math-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-extra
)
for option in "$@"; do
  case "$option" in
    --lint) packages+=(clang-format clang-tidy) ;;
    --bench) packages+=(sqlite3) ;;
    --package) packages+=(desktop-file-utils appstream dpkg-dev file lintian) ;;
    --wayland) packages+=(weston sway qt6-wayland wayland-protocols) ;;
    *) echo "usage: $0 [--lint] [--bench] [--package] [--wayland]" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
