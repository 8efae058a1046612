#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on a real X server (Xvfb) under a real window manager (openbox), at scale 1 and 2
# (QT_SCALE_FACTOR), driven by keys and clicks from outside as a user drives it (xdotool): the
# focus marks of the entry grid, the Conjunction Analyzer and Patterns, a push button's focus
# frame, a click on a day of the calendar, the date keys and "Go to Date...". Each step takes a
# screenshot of the window to look at and checks the pixels where the mark or the framed day
# must land; then a screen reader's view (AT-SPI) of the frame and its figures is printed.
#
# Usage: scripts/check-on-xvfb.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
#   (default: build, BUILD_FOLDER/xvfb-check). Needs xvfb, openbox, xdotool, imagemagick,
#   dbus-x11, at-spi2-core and python3-pyatspi (Debian packages). Runs on the built-in draws:
#   the program's data folder is a fresh temporary one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$build/xvfb-check}"
program="$build/src/lotto-analyzer"
mkdir -p "$out"
failures=0

say() { echo "xvfb-check: $*"; }
fail() {
  say "FAILED: $*"
  failures=$((failures + 1))
}

# The colour of one pixel of a screenshot, as #RRGGBB.
pixel() {
  convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | sed 's/^/#/'
}

# The screenshot's row of the client area's top edge: the first red pixel down the column
# just inside the left edge (every screen checked here has a red frame about its client area,
# 3 logical pixels wide from the edge).
client_top() {
  convert "$1" -crop "1x400+$((scale))+0" +repage txt:- |
    awk -F'[,:]' '/#FF0000/ && !found {print $2; found = 1}'
}

# Client coordinates (logical pixels) to the window's device pixels.
dx() { echo $(($1 * scale + scale / 2)); }
dy() { echo $((top + $1 * scale + scale / 2)); }

expect_pixel() {
  local file="$1" x="$2" y="$3" colour="$4" what="$5"
  local seen
  seen="$(pixel "$file" "$(dx "$x")" "$(dy "$y")")"
  if [[ "$seen" == "$colour" ]]; then
    say "scale $scale: $what: $colour at client ($x, $y)"
  else
    fail "scale $scale: $what: $seen at client ($x, $y), not $colour"
  fi
}

# Some pixel of the box (client coordinates, corners included) has the colour.
expect_in_box() {
  local file="$1" x1="$2" y1="$3" x2="$4" y2="$5" colour="$6" what="$7"
  local width=$(((x2 - x1 + 1) * scale)) height=$(((y2 - y1 + 1) * scale))
  local found
  # grep -c reads to the end: a grep that stopped early would fail the pipe.
  found="$(convert "$file" -crop "${width}x${height}+$((x1 * scale))+$((top + y1 * scale))" \
    +repage txt:- | grep -ci "$colour" || true)"
  if ((found > 0)); then
    say "scale $scale: $what: $colour within client ($x1, $y1)-($x2, $y2)"
  else
    fail "scale $scale: $what: no $colour within client ($x1, $y1)-($x2, $y2)"
  fi
}

shot() {
  sleep 0.4
  import -window "$window" "$out/scale$scale-$1.png"
  echo "$out/scale$scale-$1.png"
}

key() {
  xdotool key --delay 60 "$@"
  sleep 0.3
}

run_at_scale() {
  scale="$1"
  local display=":$((70 + scale))"
  local home
  home="$(mktemp -d)"
  Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  sleep 1
  export DISPLAY="$display"
  openbox >/dev/null 2>&1 &
  local wm=$!
  sleep 1
  # A session bus and the accessibility bus, so that Qt exposes the frame over AT-SPI.
  eval "$(dbus-launch --sh-syntax)"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  local atspi=$!
  sleep 1
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb \
    QT_SCALE_FACTOR="$scale" QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" >"$out/scale$scale-program.log" 2>&1 &
  local app=$!
  window="$(xdotool search --sync --name "Varnholt 'Lotto 6/49' Analyzer" | head -1)"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus "$window"
  sleep 1

  # The main window: Tab to "Frequency Chart", its focus frame, Space opens the date screen.
  key Tab Tab Tab Tab Tab
  local file
  file="$(shot main-button-focus)"
  key space
  file="$(shot chart-date)"
  top="$(client_top "$file")"
  say "scale $scale: the client area begins at row $top of the window"
  # February 1997 begins on a Saturday: the 26th (the latest draw) in row 5, column 4.
  expect_pixel "$file" 145 248 "#FF0000" "the latest draw's day framed"
  # A click on the 12th: row 3, column 4, the cell's middle at (160, 176).
  xdotool mousemove --window "$window" "$(dx 160)" "$(dy 176)" click 1
  file="$(shot chart-date-clicked)"
  expect_pixel "$file" 145 176 "#FF0000" "the clicked day (the 12th) framed"
  expect_pixel "$file" 145 248 "#C0C0C0" "the 26th no longer framed"
  # Up: a week back, Wednesday February 5 (row 2, column 4).
  key Up
  file="$(shot chart-date-up)"
  expect_pixel "$file" 145 140 "#FF0000" "Up: the 5th framed"
  # Ctrl+G, the day typed, Return: June 17, 1990 has no draw; the next is Saturday the 23rd
  # (June 1990 begins on a Friday: the 23rd in row 4, column 7).
  key ctrl+g
  sleep 0.5
  import -window root "$out/scale$scale-go-to-date-dialog.png"
  xdotool type --delay 80 19900617
  xdotool key Return
  file="$(shot chart-date-go-to)"
  expect_pixel "$file" 265 212 "#FF0000" "Go to Date: Saturday June 23, 1990 framed"
  key Escape

  # The Conjunction Analyzer: Right twice puts the mark about the label of 3.
  key Tab Tab Tab space
  key Right Right
  file="$(shot conjunction-focus)"
  expect_pixel "$file" $((12 * 3 + 32)) 376 "#000000" "the mark beside the label of 3"
  expect_pixel "$file" $((12 * 2 + 32)) 376 "#C0C0C0" "nothing left beside the label of 2"
  key space
  file="$(shot conjunction-chosen)"
  expect_in_box "$file" $((12 * 3 + 35)) 376 $((12 * 3 + 43)) 390 "#FFFF00" "3 taken: its label yellow"
  key Escape

  # Patterns, on the tested number 3 the Conjunction Analyzer left: Down twice puts the mark
  # about the row of 5.
  key Tab Tab Tab Tab Tab Tab space
  key Down Down
  file="$(shot patterns-focus)"
  expect_pixel "$file" 4 $((7 * 5 + 20)) "#000000" "the block beside the row of 5"
  expect_pixel "$file" 4 $((7 * 3 + 20)) "#C0C0C0" "nothing beside the row of 3"
  key Escape

  # The entry grid: the entry date screen, Return opens the latest draw; Down moves the mark
  # from 4 (its smallest number) to 5.
  key Tab Tab Tab Tab Tab Tab Tab Tab Tab space
  key Return
  key Down
  file="$(shot entry-focus)"
  expect_pixel "$file" $((41 * 0 + 41)) $((39 * 4 + 158)) "#FF00FF" "the mark on the cell of 5"
  key 1 7 space
  file="$(shot entry-deselected)"
  expect_pixel "$file" $((41 * 2 + 47)) $((39 * 2 + 158)) "#C0C0C0" "17 deselected by Space"

  # What a screen reader reads now.
  /usr/bin/python3 - "$app" >"$out/scale$scale-atspi.txt" 2>&1 <<'EOF' || true
import sys
import pyatspi

pid = int(sys.argv[1])
desktop = pyatspi.Registry.getDesktop(0)
for app in desktop:
    if app is None or app.get_process_id() != pid:
        continue
    for frame in app:
        print("window:", frame.getRoleName(), repr(frame.name))
        def walk(node, depth):
            for child in node:
                if child is None:
                    continue
                states = child.getState()
                line = "  " * depth + child.getRoleName() + " " + repr(child.name)
                flags = [f for s, f in ((pyatspi.STATE_CHECKED, "checked"),
                                        (pyatspi.STATE_FOCUSED, "focused"))
                         if states.contains(s)]
                print(line + (" [" + ", ".join(flags) + "]" if flags else ""))
                if depth < 3:
                    walk(child, depth + 1)
        walk(frame, 1)
EOF
  if grep -q "^window: frame" "$out/scale$scale-atspi.txt" &&
    grep -q "check box '17'" "$out/scale$scale-atspi.txt" &&
    grep -q "Data is INVALID and CAN'T be Saved" "$out/scale$scale-atspi.txt"; then
    say "scale $scale: AT-SPI shows a frame, the grid's numbers and the validity line"
  else
    fail "scale $scale: AT-SPI does not show the frame and the entry screen's figures"
  fi

  kill "$app" "$atspi" "$wm" "$xvfb" "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  wait "$app" "$atspi" "$wm" "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}

for s in 1 2; do run_at_scale "$s"; done
if ((failures > 0)); then
  say "$failures checks failed; the screenshots are in $out"
  exit 1
fi
say "every check passed; the screenshots are in $out"
