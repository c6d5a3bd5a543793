#!/usr/bin/env bash
# The installed program natively on a real Wayland compositor: a headless sway
# with a magenta background, driven with virtual keys and pointer clicks and
# looked at with screenshots in device pixels. Checks, each printed as PASS or
# FAIL:
#   tiled_first_page_fills    a tiled window's first page fills the grid
#   keys_once                 F3 and Page Down turn the page; Del and F10 ask once
#   csd_settings_opaque       the settings dialog with client-side decorations
#                             shows no magenta
#   csd_print_opaque          the same for the print dialog
#   csd_main_opaque           the same for the main window
#   viewer_inside_output      the viewer of a picture larger than the screen
#                             lies wholly inside the output
#   scale2_thumbnail_detail   at scale 2 a thumbnail shows device-pixel detail
#   scale2_viewer_detail      at scale 2 the viewer's natural size is one picture
#                             pixel per device pixel
#   moved_to_hidpi_detail     after the window moves to a second output at
#                             scale 2, F5 paints thumbnails with device-pixel detail
#   quiet_output              over all the starts, no warning from Qt or libpng
# PICTORN_WAYLAND_ONLY=name,name runs only the named checks;
# PICTORN_WAYLAND_PENDING=name,name names checks of known faults not mended
# yet, which are reported without failing the run. Screenshots stay in
# BUILD/tests/e2e/wayland-shots, and are copied to $PICTORN_WAYLAND_SHOTS when set.
# Usage: run_wayland.sh <build-dir> <sample-photo-dir>
set -euo pipefail
for tool in sway swaymsg grim wtype python3 convert setpriv; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/packages/test.txt lists it)"; exit 77; }
done
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
  || { echo "SKIP: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }
build=$(cd "$1" && pwd)
samples=$2
here=$(cd "$(dirname "$0")" && pwd)
pixels() { python3 "$here/wayland_pixels.py" "$@"; }

# shellcheck source=wayland_session.sh
source "$here/wayland_session.sh"

# Test pictures at the head of the folder: a 1-pixel checkerboard that a
# size-100 thumbnail shows 1:1 at scale 2, a smaller one that the viewer shows
# at natural size, and a photo larger than the screen.
pixels checkerboard 200 200 "$work/check200.ppm"
pixels checkerboard 400 300 "$work/check400.ppm"
convert "$work/check200.ppm" "BMP3:$photos/0a_check200.bmp"
convert "$work/check400.ppm" "BMP3:$photos/0b_check400.bmp"
large_source=$(find "$samples" -maxdepth 1 -name '*.jpg' | sort | head -n1)
convert "$large_source" -resize 3000x2400! "$photos/0c_large.jpg"
[ "$(id -u)" -eq 0 ] && chown 65534:65534 "$photos"/0?_*

# Screenshots stay in the build tree for a look after the run.
shots=$build/tests/e2e/wayland-shots
rm -rf "$shots"
mkdir -p "$shots"
failed=()
passed=()
wanted() { [ -z "${PICTORN_WAYLAND_ONLY:-}" ] || [[ ,$PICTORN_WAYLAND_ONLY, == *,$1,* ]]; }
# Runs the check function $1 in a subshell so that a fail inside it ends only
# that check; the program is stopped after it either way.
check() {
  local name=$1 status
  wanted "$name" || return 0
  echo "--- $name"
  set +e
  (
    set -e
    "check_$name"
  )
  status=$?
  set -e
  # The check's program, started in the subshell, ends here.
  if [ -s "$work/pictorn.pid" ]; then
    pictorn_pid=$(cat "$work/pictorn.pid")
    stop_pictorn
    rm -f "$work/pictorn.pid"
  fi
  # A sanitizer build's report fails the check as well.
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/pictorn.log" 2>/dev/null; then
    cat "$work/pictorn.log"
    echo "a sanitizer reported a fault"
    status=1
  fi
  if [ "$status" -eq 0 ]; then
    echo "PASS: $name"
    passed+=("$name")
  else
    echo "FAIL: $name"
    failed+=("$name")
  fi
}

# Screenshots until two in a row are equal (painting has settled); prints the path.
settled_shot() { # $1 name, $2 optional logical area "x,y wxh"
  local previous="" current
  for attempt in $(seq 40); do
    current=$shots/$1-$attempt.png
    shot "$current" ${2:+"$2"}
    if [ -n "$previous" ] && cmp -s "$previous" "$current"; then
      rm -f "$previous"
      cp "$current" "$shots/$1.png"
      rm -f "$current"
      echo "$shots/$1.png"
      return
    fi
    [ -n "$previous" ] && rm -f "$previous"
    previous=$current
    sleep 0.5
  done
  fail "the screen never settled ($1)"
}
ppm() { convert "$1" -depth 8 ppm:-; }
main_rect() { window_rect 'Pictorn Version'; }
# The logical centre of grid cell $1 (0 = first) of the main window.
cell_centre() {
  local x y w h cx cy
  read -r x y w h cx cy < <(main_rect)
  echo "$((cx + 285 + 110 * $1)) $((cy + 85))"
}
# Opens the viewer on grid cell $1 with the right-click menu's "参照".
open_viewer() {
  local at
  at=$(cell_centre "$1")
  # shellcheck disable=SC2086
  click $at right
  sleep 1
  press Down Return
  wait_window '^0' 20 || fail "the viewer did not open on cell $1"
  sleep 2
}
# A geometry "x,y wxh" for grim from window_rect's first four fields.
area() { echo "$1,$2 $3x$4"; }

check_tiled_first_page_fills() {
  start_pictorn
  local x y w h picture share
  picture=$(settled_shot scale1)
  read -r x y w h _ _ < <(main_rect)
  # The grid's lower-right part: empty while the first page keeps the design size.
  share=$(ppm "$picture" | pixels nonwhite $((x + w * 6 / 10)) $((y + h * 45 / 100)) $((x + w - 40)) $((y + h - 180)))
  echo "non-white share of the grid's lower-right part: $share"
  python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.05 else 1)" "$share" \
    || fail "the first page fills only a corner of the tiled window ($picture)"
}

check_keys_once() {
  start_pictorn
  settled_shot keys-ready >/dev/null
  [ "$(windows)" -eq 1 ] || fail "expected the main window alone, found $(windows) windows"
  local x y w h page1 page2
  read -r x y w h _ _ < <(main_rect)
  local grid
  grid=$(area $((x + 232)) $((y + 66)) $((w - 260)) $((h - 200)))
  press F3
  page1=$(settled_shot keys-page1 "$grid")
  press Next
  page2=$(settled_shot keys-page2 "$grid")
  cmp -s "$page1" "$page2" && fail "Page Down after F3 did not turn the page"
  for key in Delete F10; do
    press "$key"
    wait_windows 2 15 || fail "$key opened no question"
    sleep 1
    [ "$(windows)" -eq 2 ] || fail "$key opened $(($(windows) - 1)) windows"
    press Escape
    wait_windows 1 10 || fail "the question of $key did not close with Escape"
    sleep 1.5
    [ "$(windows)" -eq 1 ] || fail "$key asked again after its question closed"
  done
}

# Opens a dialog with $1 (title $2) with client-side decorations, moves the
# main window away so that only the background lies behind the dialog, and
# looks for magenta inside the dialog.
csd_dialog_opaque() {
  local key=$1 title=$2 name=$3
  start_pictorn
  settled_shot "$name-main" >/dev/null
  press "$key"
  wait_window "$title" 20 || fail "$key opened no dialog"
  sway_cmd "[pid=$pictorn_pid title=\"Pictorn Version\"] move container to workspace 2" >/dev/null
  sleep 1
  local rect picture
  rect=$(window_rect "$title")
  # shellcheck disable=SC2086
  picture=$(settled_shot "$name" "$(area $rect)")
  magenta_free "$picture" "the $title dialog"
}
# Fails, naming where, when the picture $1 holds magenta pixels.
magenta_free() {
  local report count
  report=$(ppm "$1" | pixels magenta)
  count=$(head -n1 <<<"$report")
  if [ "$count" -ne 0 ]; then
    echo "magenta clusters in $1 (x y w h in device pixels of that picture):"
    tail -n +2 <<<"$report"
    fail "$2 shows $count magenta pixels: transparent holes"
  fi
}

check_csd_settings_opaque() { csd_dialog_opaque F8 '^設定$' csd-settings; }
check_csd_print_opaque() { csd_dialog_opaque F6 '^印刷$' csd-print; }
check_csd_main_opaque() {
  start_pictorn
  local picture
  # shellcheck disable=SC2046
  picture=$(settled_shot csd-main "$(area $(main_rect))")
  magenta_free "$picture" "the main window"
}

check_viewer_inside_output() {
  start_pictorn
  settled_shot viewer-ready >/dev/null
  open_viewer 2
  local x y w h
  read -r x y w h _ _ < <(window_rect '^0c_large')
  shot "$shots/viewer-large.png"
  echo "viewer: ${w}x$h at $x,$y; output 1280x1024"
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt 1280 ] || [ $((y + h)) -gt 1024 ]; then
    fail "the viewer (${w}x$h at $x,$y) reaches outside the 1280x1024 output ($shots/viewer-large.png)"
  fi
}

# The strongest device-pixel detail in the first grid cells.
first_cells_detail() {
  local cx cy picture
  read -r _ _ _ _ cx cy < <(main_rect)
  picture=$(settled_shot "$1" "$cx,$cy 600x200")
  ppm "$picture" | pixels detail
}
at_least() { python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= float(sys.argv[2]) else 1)" "$1" "$2"; }

check_scale2_thumbnail_detail() {
  start_pictorn
  settled_shot scale2 >/dev/null
  local detail
  detail=$(first_cells_detail scale2-cells)
  echo "device-pixel detail of the checkerboard thumbnail: $detail"
  at_least "$detail" 0.8 || fail "at scale 2 the thumbnail of a 1-pixel checkerboard lost its device-pixel detail"
}

check_scale2_viewer_detail() {
  start_pictorn
  settled_shot scale2-viewer-ready >/dev/null
  open_viewer 1
  local rect picture detail
  rect=$(window_rect '^0b_check400')
  # shellcheck disable=SC2086
  picture=$(settled_shot scale2-viewer "$(area $rect)")
  detail=$(ppm "$picture" | pixels detail)
  echo "device-pixel detail in the viewer: $detail (1.0 one picture pixel per device pixel, 0.5 for 2x2 blocks); window $rect"
  at_least "$detail" 0.8 || fail "at scale 2 the viewer shows a 1-pixel checkerboard in blocks, not at device pixels ($picture)"
}

# Moves the running program's main window to a second output at scale 2 and
# presses F5 there. (A change of scale of the output the window is on is not
# checked: Qt 6.4's Wayland plugin keeps the window's buffer scale until the
# window enters another output, so nothing the program paints shows sharper.)
check_moved_to_hidpi_detail() {
  sway_cmd create_output >/dev/null
  sway_cmd output HEADLESS-2 resolution 2560x2048 position 1280 0 scale 2 >/dev/null
  sway_cmd focus output HEADLESS-1 >/dev/null
  start_pictorn
  settled_shot moved-before >/dev/null
  sway_cmd "[pid=$pictorn_pid] move container to output HEADLESS-2" >/dev/null
  sway_cmd "[pid=$pictorn_pid] focus" >/dev/null
  sleep 2
  local x
  read -r x _ < <(main_rect)
  [ "$x" -ge 1280 ] || fail "the main window did not move to the second output (x = $x)"
  press F5
  local detail
  detail=$(first_cells_detail moved-cells)
  echo "device-pixel detail of the checkerboard thumbnail on the scale-2 output after F5: $detail"
  at_least "$detail" 0.8 || fail "after a move to a scale-2 output and F5 the thumbnails are not painted at device pixels"
}

# Scale 1, windows tiled and decorated by sway.
start_sway
check tiled_first_page_fills
check keys_once
check viewer_inside_output
# Client-side decorations: Qt draws the title bars.
start_sway 'for_window [app_id="org.pictorn.Pictorn"] border csd'
check csd_settings_opaque
check csd_print_opaque
check csd_main_opaque
# Scale 2 from the start, at the same logical size.
start_sway 'output HEADLESS-1 resolution 2560x2048 scale 2'
check scale2_thumbnail_detail
check scale2_viewer_detail
# Scale 1 at start, then moved to a second output at scale 2.
start_sway
check moved_to_hidpi_detail

# What the program printed over every start: the corrupt sample's JPEG notes
# and nothing from Qt's Wayland plugin, the painter or libpng.
check_quiet_output() {
  local noise
  noise=$(cat "$work/pictorn-earlier.log" "$work/pictorn.log" 2>/dev/null \
    | grep -E 'libpng|qt\.qpa|QPainter|QWidget|QBackingStore' | sort | uniq -c || true)
  [ -z "$noise" ] || { echo "$noise"; fail "the program printed warnings"; }
}
check quiet_output

echo "screenshots (scale 1: scale1.png, scale 2: scale2.png):"
for file in "$shots"/*.png; do echo "  $file"; done
if [ -n "${PICTORN_WAYLAND_SHOTS:-}" ]; then
  mkdir -p "$PICTORN_WAYLAND_SHOTS"
  cp "$shots"/*.png "$PICTORN_WAYLAND_SHOTS"/ 2>/dev/null || true
  echo "copied to $PICTORN_WAYLAND_SHOTS"
fi
[ ${#passed[@]} -eq 0 ] || echo "passed: ${passed[*]}"
# Checks of faults known and not mended yet (PICTORN_WAYLAND_PENDING) are
# reported but do not fail the run; one that passes is named, so that it
# leaves the list.
pending_failed=()
really_failed=()
for name in ${failed[@]+"${failed[@]}"}; do
  if [[ ,${PICTORN_WAYLAND_PENDING:-}, == *,$name,* ]]; then pending_failed+=("$name"); else really_failed+=("$name"); fi
done
for name in ${passed[@]+"${passed[@]}"}; do
  if [[ ,${PICTORN_WAYLAND_PENDING:-}, == *,$name,* ]]; then
    echo "pending check now passes, take it off the list: $name"
  fi
done
[ ${#pending_failed[@]} -eq 0 ] || echo "pending (known faults, not mended yet): ${pending_failed[*]}"
if [ ${#really_failed[@]} -gt 0 ]; then
  echo "failed: ${really_failed[*]}"
  exit 1
fi
echo "wayland ok"
