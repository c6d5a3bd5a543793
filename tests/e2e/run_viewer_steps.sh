#!/usr/bin/env bash
# From the grid to the viewer and back on a real X server with a window
# manager, as a keyboard user works, checked by screenshots and by the AT-SPI
# tree a screen reader reads:
#   grid_cursor     Right moves the grid's cursor (the grid's picture changes)
#   atspi_cursor    assistive technology reads the cursor's cell: its file
#                   name, focused, and selected after Space
#   atspi_events    and is told as the cursor moves and Space selects
#   enter_viewer    Enter opens the viewer on the cursor's picture
#   viewer_steps    Right three times in the viewer shows the third picture on
#                   in the grid's order
#   viewer_zoom     + zooms the picture shown
#   viewer_esc      Esc closes the viewer
#   double_click    a double-click opens the viewer on that picture and leaves
#                   its selection as it was
# Screenshots stay in BUILD/tests/e2e/viewer-shots, and are copied to $PICTORN_VIEWER_SHOTS when set.
# Usage: run_viewer_steps.sh <build-dir> <sample-photo-dir>
set -euo pipefail
for tool in xdotool xwd convert compare dbus-daemon python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/packages/test.txt lists it)"; exit 77; }
done
# The system's Python, as the checks below run it.
PATH=/usr/bin:/bin python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
build=$(cd "$1" && pwd)
samples=$2
here=$(cd "$(dirname "$0")" && pwd)
shots=$build/tests/e2e/viewer-shots
rm -rf "$shots"
mkdir -p "$shots"

# A session bus of the program's user, on which the accessibility bus starts
# when the program asks for it; stopped with the session.
bus_pid=""
stop_bus() { [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true; }
before_start() {
  trap 'stop_bus; cleanup' EXIT
  runtime=$work/runtime
  mkdir -m 700 "$runtime"
  [ ${#run_as[@]} -eq 0 ] || chown 65534:65534 "$runtime"
  install -m 644 "$here/atspi_grid.py" "$work/atspi_grid.py"
  "${run_as[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
  bus=$(head -n1 "$work/bus.address")
  bus_pid=$(head -n1 "$work/bus.pid")
  [ -n "$bus" ] || fail "the session bus did not start"
  pictorn_env=(DBUS_SESSION_BUS_ADDRESS="$bus" XDG_RUNTIME_DIR="$runtime" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
}

# shellcheck source=session.sh
source "$here/session.sh"

# The grid's cells as the AT-SPI tree has them: "name<TAB>selected<TAB>focused".
cells() {
  "${run_as[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
    DBUS_SESSION_BUS_ADDRESS="$bus" python3 "$work/atspi_grid.py" 2>>"$work/atspi.log"
}
# Waits until the tree shows the cell named $1 with selected $2 and focused $3.
wait_cell() {
  for _ in $(seq 50); do
    cells >"$work/cells" || true
    awk -F'\t' -v n="$1" -v s="$2" -v f="$3" '$1 == n && $2 == s && $3 == f { found = 1 } END { exit !found }' \
      "$work/cells" && return 0
    sleep 0.3
  done
  echo "the grid's cells as last read:" >&2
  cat "$work/cells" >&2
  return 1
}
windows() { xdotool search --onlyvisible --pid "$pictorn_pid" 2>/dev/null | wc -l; }
# The viewer: the visible window whose caption starts with the picture's name.
viewer_of() {
  local pattern
  pattern=^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')
  timeout 15 xdotool search --sync --onlyvisible --name "$pattern" | head -n1
}
# Saves a picture of a window as $shots/$2.png, once two in a row are equal.
shoot() {
  local previous="" current
  for attempt in $(seq 40); do
    current=$work/shot-$attempt.png
    xwd -silent -id "$1" | convert xwd:- "$current"
    if [ -n "$previous" ] && same "$previous" "$current"; then
      cp "$current" "$shots/$2.png"
      echo "$shots/$2.png"
      return
    fi
    previous=$current
    sleep 0.3
  done
  fail "window $1 never settled for $2"
}

passed=()
pass() { passed+=("$1"); }
# A check that fails ends the run.
miss() { fail "$1: $2"; }

start=$(grid_picture start)
cp "$start" "$shots/grid-start.png"
# The program joins the accessibility bus in its own time.
for _ in $(seq 50); do cells >"$work/cells" && break; sleep 0.3; done
[ -s "$work/cells" ] || { ps -ef | grep -E 'at-spi|dbus' >&2; fail "the AT-SPI tree shows no focused grid: $(tail -n3 "$work/atspi.log")"; }
mapfile -t names < <(cut -f1 "$work/cells")
[ ${#names[@]} -ge 8 ] || fail "the grid shows ${#names[@]} cells, expected a page of at least 8"

# What a screen reader is told while the cursor moves and Space selects.
"${run_as[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
  DBUS_SESSION_BUS_ADDRESS="$bus" python3 "$work/atspi_grid.py" events 60 >"$work/events" 2>>"$work/atspi.log" &
listener=$!
for _ in $(seq 50); do grep -q '^listening' "$work/events" && break; sleep 0.2; done
told() { # $1 event $2 name $3 value
  for _ in $(seq 50); do
    awk -F'\t' -v e="$1" -v n="$2" -v v="$3" '$1 == e && $2 == n && $3 == v { found = 1 } END { exit !found }' \
      "$work/events" && return 0
    sleep 0.2
  done
  return 1
}

press Right
moved=$(grid_picture cursor-moved)
cp "$moved" "$shots/grid-cursor.png"
if same "$start" "$moved"; then miss grid_cursor "Right changed nothing on the grid"; else pass grid_cursor; fi

if wait_cell "${names[1]}" 0 1; then
  press space
  if wait_cell "${names[1]}" 1 1; then
    press space
    wait_cell "${names[1]}" 0 1 && pass atspi_cursor || miss atspi_cursor "Space again did not clear ${names[1]}"
  else
    miss atspi_cursor "Space did not select ${names[1]}"
  fi
else
  miss atspi_cursor "the cursor's cell ${names[1]} is not the focused one"
fi
if ! told object:state-changed:focused "${names[1]}" 1; then
  miss atspi_events "no focus on ${names[1]} was told: $(tr '\t\n' ' |' <"$work/events")"
elif ! told object:state-changed:selected "${names[1]}" 1; then
  miss atspi_events "the selection of ${names[1]} was not told: $(tr '\t\n' ' |' <"$work/events")"
else
  pass atspi_events
fi
kill "$listener" 2>/dev/null || true

# The third picture, so that three steps on reach one the samples hold whole.
press Right
press Return
viewer=$(viewer_of "${names[2]}") || true
[ -n "$viewer" ] || fail "enter_viewer: Enter opened no viewer on ${names[2]} ($(windows) windows)"
pass enter_viewer
shoot "$viewer" viewer-first >/dev/null

press Right
press Right
press Right
if stepped=$(viewer_of "${names[5]}") && [ -n "$stepped" ]; then
  pass viewer_steps
else
  miss viewer_steps "Right three times did not show ${names[5]} (caption: $(xdotool getwindowname "$viewer" 2>/dev/null))"
fi
before_zoom=$(shoot "$viewer" viewer-stepped)
press plus
after_zoom=$(shoot "$viewer" viewer-zoomed)
if same "$before_zoom" "$after_zoom"; then miss viewer_zoom "+ changed nothing in the viewer"; else pass viewer_zoom; fi

press Escape
closed=0
for _ in $(seq 100); do [ "$(windows)" -eq 1 ] && { closed=1; break; }; sleep 0.1; done
[ $closed -eq 1 ] && pass viewer_esc || miss viewer_esc "Esc left $(windows) windows"
xdotool windowfocus --sync "$window" 2>/dev/null || true

# The fourth cell of the first row: size 100 and 110 pixels a column, from the grid's corner.
grid_x=${grid_crop#*+} grid_y=${grid_crop##*+}
grid_x=${grid_x%%+*}
xdotool mousemove --window "$window" $((grid_x + 3 * 110 + 55)) $((grid_y + 55))
xdotool click --repeat 2 --delay 80 1
viewer=$(viewer_of "${names[3]}") || true
if [ -n "$viewer" ]; then
  shoot "$viewer" viewer-double-click >/dev/null
  press Escape
  for _ in $(seq 100); do [ "$(windows)" -eq 1 ] && break; sleep 0.1; done
  wait_cell "${names[3]}" 0 1 && pass double_click || miss double_click "${names[3]} is selected after a double-click"
else
  miss double_click "a double-click opened no viewer on ${names[3]}"
fi
cp "$(grid_picture end)" "$shots/grid-end.png"

xdotool windowfocus --sync "$window" 2>/dev/null || true
quit_with_f10

echo "screenshots:"
for file in "$shots"/*.png; do echo "  $file"; done
if [ -n "${PICTORN_VIEWER_SHOTS:-}" ]; then
  mkdir -p "$PICTORN_VIEWER_SHOTS"
  cp "$shots"/*.png "$PICTORN_VIEWER_SHOTS"/
fi
[ ${#passed[@]} -eq 0 ] || echo "passed: ${passed[*]}"
echo "viewer steps ok"
