#!/usr/bin/env bash
# On a real X server with a window manager, each key of the main window's key
# table runs its command exactly once per press, whichever control has the
# focus: the box or dialog it opens appears once, and no second one follows
# when it closes. At start the grid has the focus, so F4 opens no list. A key pressed while a drop-down list is open still reaches
# the window, and Page Down and Page Up turn the page after F3 and F4. Windows
# are counted with the X tools, as a user would see them.
# Usage: run_keys.sh <build-dir> <sample-photo-dir>
set -euo pipefail
build=$(cd "$1" && pwd)
samples=$2

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

# The program's visible top-level windows: the main window, boxes, dialogs and lists.
windows() { xdotool search --onlyvisible --pid "$pictorn_pid" 2>/dev/null | wc -l; }
wait_windows() { # $1 count, $2 seconds
  for _ in $(seq $(($2 * 10))); do [ "$(windows)" -eq "$1" ] && return 0; sleep 0.1; done
  return 1
}

# Presses $1 and expects exactly one new window; closes it with $2 and expects
# no other to follow.
expect_one_window() {
  local key=$1 close=$2 where=$3
  press "$key"
  wait_windows 2 15 || fail "$key ($where) opened no box"
  sleep 0.5
  [ "$(windows)" -eq 2 ] || fail "$key ($where) opened $(($(windows) - 1)) windows"
  press "$close"
  wait_windows 1 10 || fail "the box of $key ($where) did not close with $close, or a second one followed"
  sleep 1.5
  [ "$(windows)" -eq 1 ] || fail "$key ($where) ran its command again after its box closed"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

grid_picture ready >/dev/null
[ "$(windows)" -eq 1 ] || fail "expected the main window alone, found $(windows) windows"

# The grid has the focus at start: F4 clears the selection and opens no
# drop-down list of the drive list.
press F4
sleep 0.5
[ "$(windows)" -eq 1 ] || fail "F4 at start opened a drop-down list"

# Each control of the key test in turn: the grid, the file list, the folder
# list (by clicks) and the right-click action list (Shift+F4).
focus_grid() { xdotool mousemove --window "$window" 285 100 click 1; }
focus_files() { xdotool mousemove --window "$window" 100 330 click 1; }
focus_folders() { xdotool mousemove --window "$window" 100 120 click 1; }
focus_actions() { press shift+F4; }
for control in grid files folders actions; do
  "focus_$control"
  sleep 0.3
  press F3
  expect_one_window Delete Escape "$control"
  expect_one_window F10 Escape "$control"
  expect_one_window F9 Escape "$control"
  expect_one_window F6 Escape "$control"
  expect_one_window F7 Escape "$control"
done
# The folder list click may have opened another folder; go back to the photos.
kill -0 "$pictorn_pid" 2>/dev/null || fail "the program ended during the key test"

# F4 reaches the action list too, which opens its drop-down list; F3 typed
# into that list still selects every thumbnail.
focus_actions
press F4
wait_windows 2 10 || fail "F4 on the action list did not open its drop-down list"
before=$(grid_picture list-open)
press F3
selected=$(grid_picture list-f3)
same "$before" "$selected" && fail "F3 typed into the open drop-down list did not reach the window"
press Escape
wait_windows 1 10 || fail "Escape did not close the drop-down list"

# Page Down after F3, Page Up after F4.
focus_files
press F3
page1=$(grid_picture page1)
press Next
page2=$(grid_picture page2)
same "$page1" "$page2" && fail "Page Down after F3 did not turn the page"
press F4
press Prior
back=$(grid_picture back)
same "$page2" "$back" && fail "Page Up after F4 did not turn the page"
echo "keys ok"
