#!/usr/bin/env bash
# Installs Pictorn into a temporary prefix, starts the installed program on a
# private X server with a folder of sample photos, and drives it with real key
# presses and clicks: paging, selecting, select all and clear, the window's
# normal and minimum sizes with the window manager's frame, exit with Yes.
# An installed copy keeps its settings in ~/.config/pictorn/ of the temporary
# HOME, also when it runs as root and could write into its install folder.
# Usage: run_e2e.sh <build-dir> <sample-photo-dir>
set -euo pipefail
build=$(cd "$1" && pwd)
samples=$2

# Run as whoever starts the test: as root the install folder can be written,
# and an installed copy must still keep its files in ~/.config/pictorn.
run_as_self=1
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

first=$(grid_picture first)
colours=$(convert "$first" -format %k info:)
[ "$colours" -gt 200 ] || fail "the grid looks empty ($colours colours)"

press Next
second=$(grid_picture second)
same "$first" "$second" && fail "Page Down did not show another page"
press Prior
back=$(grid_picture back)
same "$first" "$back" || fail "Page Up did not return to the first page"

xdotool mousemove --window "$window" 285 100 click 1
clicked=$(grid_picture clicked)
same "$first" "$clicked" && fail "a click on the first thumbnail did not mark it"
press F3
all=$(grid_picture all)
same "$clicked" "$all" && fail "F3 did not select every thumbnail"
press F4
# F4 also reaches the focused control; when that is a drop-down list, it opens.
press Escape
cleared=$(grid_picture cleared)
same "$first" "$cleared" || fail "F4 did not clear the selection"

# Sizes count the window manager's frame: a normal start has the design
# client size unless the frame makes that smaller than the minimum outer size
# (726 x 518 pixels at 96 dpi), and a window made smaller snaps back to that
# minimum, frame included.
read -r frame_left frame_right frame_top frame_bottom \
  < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
frame_width=$((frame_left + frame_right)) frame_height=$((frame_top + frame_bottom))
[ $((frame_width + frame_height)) -gt 0 ] || fail "the window manager drew no frame"
client_size() { xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }'; }
at_least() { echo $(($1 > $2 ? $1 : $2)); }
expected=$(at_least 718 $((726 - frame_width)))x$(at_least 491 $((518 - frame_height)))
[ "$(client_size)" = "$expected" ] \
  || fail "a normal start is $(client_size), not $expected (frame $frame_width x $frame_height)"
xdotool windowsize "$window" 300 200
expected=$((726 - frame_width))x$((518 - frame_height))
for _ in $(seq 50); do [ "$(client_size)" = "$expected" ] && break; sleep 0.1; done
[ "$(client_size)" = "$expected" ] \
  || fail "made small, the window is $(client_size), not the minimum $expected"

quit_with_f10

[ ! -e "$prefix/bin/pictorn.ini" ] || fail "settings were written into the install folder"
[ "$(wc -l <"$ini")" -eq 19 ] || fail "pictorn.ini has $(wc -l <"$ini") lines, not 19"
[ "$(sed -n 6p "$ini")" = '"#FFFFFF"'$'\r' ] || fail "pictorn.ini was not written by the program"
[ "$(sed -n 12p "$ini")" = "\"$photos\""$'\r' ] || fail "line 12 is not the start folder"
[ "$(sed -n 15p "$ini")" = $'0\r' ] || fail "line 15 is not the normal window state"
echo "end-to-end ok"
