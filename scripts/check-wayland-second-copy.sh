#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a second copy of lotto-analyzer says on Wayland, with real compositors run headless: weston
# offers no activation protocol, so whatever the desktop gave the second copy, the running copy
# can only be told; sway offers xdg-activation-v1, so with the desktop's token the running copy
# asks to come forward, and without one it is told. On sway, with a real token from the
# compositor (tests/wayland/request_activation_token asks for one, as a launcher does), the
# running copy's window takes the focus from another window, and without one it does not. Each
# compositor that is not installed is passed over with a note (scripts/install-dependencies.sh
# --wayland installs both, and what the token client is built from).
# Usage: scripts/check-wayland-second-copy.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/${1:-build}
program=$build/src/lotto-analyzer
[[ -x "$program" ]] || { echo "check-wayland: no $program (build it first)" >&2; exit 2; }
token_client=$build/tests/wayland/request_activation_token

# sway will not run as root: as root, the compositors and the program run as nobody.
as=()
if [[ $(id -u) -eq 0 ]]; then
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
# A copy of the program where that user may run it, whatever the build folder's parents allow
# (it needs no file of the build: its font is built in).
cp "$program" "$work/lotto-analyzer"
program=$work/lotto-analyzer
if [[ -x "$token_client" ]]; then
  cp "$token_client" "$work/request_activation_token"
  token_client=$work/request_activation_token
fi

faults=0
fault() {
  echo "check-wayland: $*" >&2
  faults=1
}

# Runs a command as the compositors' user, in the session of compositor $name (its socket
# $socket once it listens); always in a subshell, which becomes the command, so that its process
# id is the command's.
client() {
  exec "${as[@]}" env -i HOME="$work" PATH="$PATH" XDG_RUNTIME_DIR="$runtime" \
    WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland XDG_DATA_HOME="$work/data-$name" "$@"
}

# Waits up to 20 s for a file to exist and not be empty.
wait_for() {
  for _ in $(seq 200); do
    [[ -s "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

# The second copy's line against the one expected after "lotto-analyzer: already running; ":
#   expect_line WHAT EXPECTED [NAME=VALUE]... [-- ARGUMENT...]
expect_line() {
  local what=$1 expected=$2
  shift 2
  local environment=() arguments=()
  while [[ $# -gt 0 && "$1" != -- ]]; do environment+=("$1"); shift; done
  [[ $# -gt 0 ]] && shift && arguments=("$@")
  local said status=0
  said=$(client "${environment[@]}" "$program" "${arguments[@]}" 2>&1 >/dev/null) || status=$?
  [[ $status -eq 0 ]] || fault "$name, $what: exit status $status"
  [[ "$said" == "lotto-analyzer: already running; $expected" ]] ||
    fault "$name, $what: said \"$said\", not \"...; $expected\""
}

# Whether sway's focused window is that of the process given.
focused_on() {
  (client SWAYSOCK="$(ls "$runtime"/sway-ipc.*.sock)" swaymsg -q "[pid=$1 con_id=__focused__] nop") \
    >/dev/null 2>&1
}

# Starts compositor $name (the command given), then the first copy on it; false when either does
# not come up.
start_session() {
  runtime="$work/run-$name"
  socket=""
  mkdir -p "$runtime" "$work/data-$name"
  chmod 700 "$runtime"
  [[ ${#as[@]} -eq 0 ]] || chown nobody:nogroup "$runtime" "$work/data-$name"
  client "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    lock=$(ls "$runtime"/*.lock 2>/dev/null | head -n 1)
    [[ -n "$lock" ]] && break
    sleep 0.1
  done
  if [[ -z "$lock" ]]; then
    fault "$name did not start: $(tail -n 5 "$work/$name.log")"
    return 1
  fi
  socket=$(basename "$lock" .lock)
  sleep 0.5
  client "$program" >"$work/$name-first.log" 2>&1 &
  pids+=($!)
  first=$!
  wait_for "$work/data-$name/lotto-analyzer/lotto-analyzer.lock" ||
    { fault "the first copy did not start on $name: $(cat "$work/$name-first.log")"; return 1; }
}

# Another copy, on a history of its own, takes the focus; the first copy gets it back with a
# compositor's token only.
expect_focus() {
  local other token
  mkdir -p "$work/data-other"
  [[ ${#as[@]} -eq 0 ]] || chown nobody:nogroup "$work/data-other"
  (name=other client "$program" >"$work/other.log" 2>&1) &
  other=$!
  pids+=("$other")
  wait_for "$work/data-other/lotto-analyzer/lotto-analyzer.lock" || fault "the other copy did not start"
  sleep 0.5
  focused_on "$other" || fault "sway: the other copy's new window did not take the focus"
  expect_line "no token, the focus stays" "$told"
  sleep 0.5
  focused_on "$other" || fault "sway: without a token the first copy took the focus"
  token=$(client "$token_client" org.lottoanalyzer.analyzer) || fault "sway gave no token"
  expect_line "a compositor's token" "$forward" XDG_ACTIVATION_TOKEN="$token"
  for _ in $(seq 50); do
    focused_on "$first" && break
    sleep 0.1
  done
  if focused_on "$first"; then
    echo "check-wayland: sway: with the compositor's token the first copy's window takes the focus"
  else
    fault "sway: with its token the first copy did not take the focus"
  fi
}

told="it was told of this start, but the desktop may not bring its window to the front"
handed_told="it was handed $work/draws.csv, but the desktop may not bring its window to the front"
forward="its window was brought to the front"

# The second copies start in $work, so a file name is taken from there.
cd "$work"
if command -v weston >/dev/null; then
  name=weston
  if start_session weston --backend=headless-backend.so --socket=weston --idle-time=0; then
    expect_line "no token" "$told"
    expect_line "a token" "$told" XDG_ACTIVATION_TOKEN=lotto-check
    expect_line "a file" "$handed_told" -- draws.csv
    echo "check-wayland: weston: the second copy says the first was told"
  fi
else
  echo "check-wayland: weston is not installed; passed over"
fi

if command -v sway >/dev/null; then
  name=sway
  # A window asking with a valid token gets the focus (sway's default only marks it urgent).
  printf 'output HEADLESS-1 resolution 1024x768\nfocus_on_window_activation focus\n' \
    >"$work/sway.conf"
  chmod 644 "$work/sway.conf"
  if start_session env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    WAYLAND_DISPLAY= sway --config "$work/sway.conf"; then
    expect_line "no token" "$told"
    expect_line "a token" "$forward" XDG_ACTIVATION_TOKEN=lotto-check
    echo "check-wayland: sway: with a token the first copy asks to come forward, without one it is told"
    if [[ -x "$token_client" ]]; then
      expect_focus
    else
      echo "check-wayland: no $token_client (wayland-protocols missing at the build); the focus is not checked"
    fi
  fi
else
  echo "check-wayland: sway is not installed; passed over"
fi

exit "$faults"
