#!/usr/bin/env bash
# Opening what a file manager hands over, on a real X server: the installed
# program is started with file:// URIs of three files of one folder, one of
# them with a percent-encoded Japanese name and one a PNG while the other
# image types are not shown. The program asks whether to show the PNG's type;
# after Yes the folder opens with all three files selected, the first one's
# page shown.
# Usage: run_open.sh <build-dir> <sample-photo-dir>
set -euo pipefail
build=$(cd "$1" && pwd)
samples=$2

uri() { python3 -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1]))' "$1"; }
before_start() {
  cp "$samples/Canon_40D.jpg" "$photos/0 旅行.jpg"
  convert -size 64x48 xc:red "$photos/0a.png"
  chmod 644 "$photos/0 旅行.jpg" "$photos/0a.png"
  [ "$(id -u)" -ne 0 ] || chown 65534:65534 "$photos/0 旅行.jpg" "$photos/0a.png"
  # Sorted, the folder starts: "0 旅行.jpg", "0a.png", 1_Canon_40D.jpg,
  # 1_Canon_40D_photoshop_import.jpg, ...
  pictorn_args=("$(uri "$photos/0 旅行.jpg")" "$(uri "$photos/1_Canon_40D_photoshop_import.jpg")"
    "$(uri "$photos/0a.png")")
}
after_start() {
  question=$(timeout 30 xdotool search --sync --onlyvisible --name '^PICTORN$' | head -n1) \
    || fail "the PNG brought no question"
  xdotool windowfocus --sync "$question" 2>/dev/null || xdotool windowfocus "$question" 2>/dev/null || true
  sleep 0.5
  xdotool key --clearmodifiers Return
  # The search for the main window must not meet the box as it goes.
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^PICTORN$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  sleep 0.3
}

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

grid=$(grid_picture opened)
[ "$(convert "$grid" -format %k info:)" -gt 200 ] || fail "the grid looks empty"
# The frame colour of a cell: selected (0, 100, 255) or not (200, 200, 255).
# The grid shows four columns, 110 pixels apart, and rows 126 apart; in the
# grid picture the first cell's right frame is at x = 104.
frame() { convert "$grid" -format "%[pixel:p{$((104 + 110 * ($1 % 4))),$((50 + 126 * ($1 / 4)))}]" info:; }
for cell in 0 1 3; do
  [ "$(frame $cell)" = "srgb(0,100,255)" ] || fail "cell $cell is not selected: $(frame $cell)"
done
for cell in 2 4; do
  [ "$(frame $cell)" = "srgb(200,200,255)" ] || fail "cell $cell, not handed over, is selected: $(frame $cell)"
done
# Yes ticked the other types in the user's settings, as the settings dialog does.
grep -q . "$home/.config/pictorn/pictorn-extra.ini" || fail "the other types were not stored"
echo "opening ok"
