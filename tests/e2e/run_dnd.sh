#!/usr/bin/env bash
# Drag and drop with the desktop on a real X server: selected thumbnails are
# dragged out of the grid as files (a copy, a move with Shift) into another
# program's window, and files dragged in from another program are copied into
# the folder shown, with the copy's completion message. The other program is
# dnd_peer, a stand-in for a file manager's window.
# Usage: run_dnd.sh <build-dir> <sample-photo-dir> <dnd_peer>
set -euo pipefail
build=$(cd "$1" && pwd)
samples=$2
peer_program=$3

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

peer_pid=""
stop_peer() { [ -z "$peer_pid" ] || { kill "$peer_pid" 2>/dev/null || true; wait "$peer_pid" 2>/dev/null || true; }; peer_pid=""; }
trap 'stop_peer; cleanup' EXIT
start_peer() {
  QT_QPA_PLATFORM=xcb "$peer_program" "$@" >>"$work/peer.log" 2>&1 &
  peer_pid=$!
  peer=$(timeout 20 xdotool search --sync --onlyvisible --name '^dnd-peer$' | head -n1) \
    || fail "the other program's window did not appear"
}
# Drags with the left button from a point of one window to a point of
# another, in steps as a hand would, holding $modifier when set.
drag() { # $1 window $2 x $3 y $4 to-window $5 x $6 y
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.3
  [ -z "${modifier:-}" ] || xdotool keydown "$modifier"
  xdotool mousedown 1
  for step in 4 8 16 32; do xdotool mousemove_relative -- "$step" "$step"; sleep 0.1; done
  xdotool mousemove --window "$4" "$5" "$6"
  sleep 0.3
  xdotool mousemove --window "$4" $(($5 + 10)) $(($6 + 10))
  sleep 0.5
  xdotool mouseup 1
  [ -z "${modifier:-}" ] || xdotool keyup "$modifier"
}
wait_for_file() { for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }

grid_picture first >/dev/null
first_file=$(cd "$photos" && ls | sort -f | head -n1)

# Out of the grid: the thumbnail the drag starts on, as a file URI, copied.
start_peer target "$work/dropped"
drag "$window" 285 100 "$peer" 150 150
wait_for_file "$work/dropped" || fail "nothing was dropped on the other program"
read -r action uri <"$work/dropped"
[ "$action" = copy ] || fail "a plain drag offered '$action', not a copy"
[ "$uri" = "file://$photos/$first_file" ] || fail "the drag carried $uri, not file://$photos/$first_file"

# With Shift the same drag is a move.
rm -f "$work/dropped"
modifier=shift drag "$window" 285 100 "$peer" 150 150
wait_for_file "$work/dropped" || fail "nothing was dropped with Shift held"
read -r action uri <"$work/dropped"
[ "$action" = move ] || fail "a drag with Shift offered '$action', not a move"
stop_peer

# A move drag from the focused window, Shift down before the button and up
# after it, as a hand does it. The page is painted afterwards, not left blank,
# whether the other program refuses the drop or moves the files; moved files
# leave the grid, refused ones stay.
shift_drag() { # $1 x $2 y of the thumbnail
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  modifier=shift drag "$window" "$1" "$2" "$peer" 150 150
}
# The thumbnail of cell $2 (0, 1, 2 in the first row) of grid picture $1,
# inside the ring where the grid's cursor is drawn.
cell() { convert "$1" -crop 90x90+$((10 + 110 * $2))+10 +repage "$work/cell-$(basename "$1" .png)-$2.png"; echo "$work/cell-$(basename "$1" .png)-$2.png"; }
painted() { [ "$(convert "$1" -format %k info:)" -gt 200 ]; }

before=$(grid_picture before-refused)
rm -f "$work/dropped"
start_peer refuser "$work/dropped"
shift_drag 285 100
wait_for_file "$work/dropped" || fail "the refusing program saw no drop"
refused=$(grid_picture refused)
painted "$refused" || fail "the page is blank after a refused move"
same "$(cell "$before" 0)" "$(cell "$refused" 0)" || fail "a refused move changed the first thumbnail"
[ -e "$photos/$first_file" ] || fail "the refused file left the folder"
stop_peer

# Two files: the second thumbnail is selected by a click, the drag starts on the first.
moved=$work/moved
mkdir -p "$moved"
xdotool mousemove --window "$window" 395 100 click 1
before=$(grid_picture before-move)
second_file=$(cd "$photos" && ls | sort -f | sed -n 2p)
rm -f "$work/dropped"
start_peer mover "$work/dropped" "$moved"
shift_drag 285 100
wait_for_file "$work/dropped" || fail "nothing was dropped on the moving program"
read -r action _ <"$work/dropped"
[ "$action" = move ] || fail "the Shift drag offered '$action', not a move"
[ -e "$moved/$first_file" ] && [ -e "$moved/$second_file" ] || fail "the other program did not move both files"
after=$(grid_picture after-move)
painted "$after" || fail "the page is blank after the files were moved"
# The third picture now leads the page: both moved files left the list.
same "$(cell "$before" 2)" "$(cell "$after" 0)" || fail "the moved files are still on the page"
stop_peer

# Into the grid: another program's file is copied into the folder shown.
incoming=$work/incoming
mkdir -p "$incoming"
cp "$samples/Canon_40D.jpg" "$incoming/dropped in.jpg"
chmod 755 "$incoming"; chmod 644 "$incoming/dropped in.jpg"
start_peer source "$incoming/dropped in.jpg"
drag "$peer" 150 150 "$window" 450 250
message=$(timeout 20 xdotool search --sync --onlyvisible --name '^PICTORN$' | head -n1) \
  || fail "the drop brought no completion message"
xdotool windowfocus "$message" 2>/dev/null || true
press Return
cmp -s "$incoming/dropped in.jpg" "$photos/dropped in.jpg" || fail "the dropped file was not copied whole into the folder"
[ -e "$incoming/dropped in.jpg" ] || fail "the dropped file left its folder"
stop_peer
echo "drag and drop ok"
