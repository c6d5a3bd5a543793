# shellcheck shell=bash
# Shared by the Wayland end-to-end scripts (sourced, not run): installs the
# build into a temporary prefix, makes a folder of sample photos and a settings
# file that starts on it, starts a headless sway as an unprivileged user with a
# private runtime folder and a magenta background (so a transparent hole in a
# window shows as magenta), and starts and stops the installed program on it.
# Leaves $work, $prefix, $home, $photos, $ini and the helpers below:
#   start_sway CONFIG-LINES     a fresh sway (the previous one is stopped)
#   sway_cmd ARGS...            swaymsg as the session's user
#   start_pictorn               the program, natively on Wayland; sets $pictorn_pid
#   stop_pictorn                ends it (F10 first, then a signal)
#   windows / wait_windows N S  the program's visible windows in sway's tree
#   window_rect PATTERN         x y w h of the visible window whose title matches
#   shot FILE [x,y wxh]         a screenshot of the output (or an area) in device pixels
#   press KEY...                keys through one virtual keyboard connection
#   click X Y left|right        a click at a logical position
# Needs $build and $samples.

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" pictorn-wayland
sway_pid="" pictorn_pid=""
wayland_cleanup() {
  [ -n "$pictorn_pid" ] && kill "$pictorn_pid" 2>/dev/null || true
  [ -n "${pointer_pid:-}" ] && kill "$pointer_pid" 2>/dev/null || true
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap wayland_cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/pictorn.log" ] && { echo "--- program output" >&2; cat "$work/pictorn.log" >&2; }
  exit 1
}

# The unprivileged user may not reach the project's folder (a clone in a
# private temporary folder): the pointer client it runs travels into the work folder.
install -m 644 "$(dirname "${BASH_SOURCE[0]}")/wayland_pointer.py" "$work/wayland_pointer.py"

runtime=$work/runtime
install_build
make_photos
mkdir -p "$runtime"
write_settings() { write_settings_file "$1" '#FFFFFF' "${window_state:-2}"; }
write_settings "$photos"

# sway refuses root: as root, the compositor and the program run as nobody;
# otherwise as the user who runs the test.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$home" "$photos" "$runtime"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# The runtime folder holds the compositor's sockets: private to its user.
chmod 700 "$runtime"

# Runs a command as the session's user with the session's variables.
as_user() {
  "${run_as[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$runtime" \
    ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY="$WAYLAND_DISPLAY"} ${SWAYSOCK:+SWAYSOCK="$SWAYSOCK"} "$@"
}
sway_cmd() { as_user swaymsg "$@"; }

# Starts a fresh headless sway whose configuration is the default below plus
# the lines given as arguments (one line each).
start_sway() {
  stop_pointer
  [ -n "$sway_pid" ] && { kill "$sway_pid" 2>/dev/null || true; wait "$sway_pid" 2>/dev/null || true; }
  sway_pid=""
  unset WAYLAND_DISPLAY SWAYSOCK
  rm -f "$runtime"/wayland-* "$runtime"/sway-ipc.*
  local config=$work/sway.config
  {
    echo 'output * bg #ff00ff solid_color'
    echo 'output HEADLESS-1 resolution 1280x1024 scale 1'
    echo 'focus_follows_mouse no'
    printf '%s\n' "$@"
  } >"$config"
  chmod 644 "$config"
  "${run_as[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$runtime" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$config" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  local socket="" ipc=""
  for _ in $(seq 100); do
    socket=$(find "$runtime" -maxdepth 1 -name 'wayland-[0-9]*' ! -name '*.lock' -printf '%f\n' 2>/dev/null | head -n1)
    ipc=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' 2>/dev/null | head -n1)
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    kill -0 "$sway_pid" 2>/dev/null || { cat "$work/sway.log" >&2; fail "sway ended at start"; }
    sleep 0.1
  done
  [ -n "$socket" ] && [ -n "$ipc" ] || { cat "$work/sway.log" >&2; fail "sway did not open its sockets"; }
  export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
  ! grep -q 'Error(s) loading config' "$work/sway.log" || { cat "$work/sway.log" >&2; fail "sway did not take its configuration"; }
  for _ in $(seq 50); do sway_cmd -t get_outputs >/dev/null 2>&1 && break; sleep 0.1; done
  sway_cmd -t get_outputs >/dev/null 2>&1 || fail "sway does not answer on $SWAYSOCK"
  start_pointer
}

# Qt's Wayland plugins are unloaded at exit, and what libwayland-client keeps
# for them is then reported as leaked from a module that no longer has a name,
# which no suppression can match. Memory errors are still caught; leaks are
# the X11 tests' to find.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  sanitizer_settings=("${sanitizer_settings[@]/#ASAN_OPTIONS=*/ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0}")
fi

# Reads sway's tree: the program's visible windows, one line each:
#   x y width height content-x content-y title
# The rectangle is the whole window in logical pixels, with the title bar that
# sway draws above it when it decorates the window; content-x and content-y
# are where the program's own surface starts.
tree_windows() {
  sway_cmd -t get_tree | python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
    if node.get("pid") == pid and node.get("visible"):
        yield node
for node in walk(json.load(sys.stdin)):
    r, w, d = node["rect"], node["window_rect"], node["deco_rect"]
    print(r["x"], r["y"] - d["height"], r["width"], r["height"] + d["height"],
          r["x"] + w["x"], r["y"] + w["y"], node.get("name") or "")
' "${pictorn_pid:-0}"
}
windows() { tree_windows | wc -l; }
wait_windows() { # $1 count, $2 seconds
  for _ in $(seq $(($2 * 10))); do [ "$(windows)" -eq "$1" ] && return 0; sleep 0.1; done
  return 1
}
# "x y w h cx cy" of the first visible window whose title matches the extended regex $1.
window_rect() {
  tree_windows | while read -r x y w h cx cy title; do
    if [[ $title =~ $1 ]]; then echo "$x $y $w $h $cx $cy"; break; fi
  done
}
wait_window() { # $1 title pattern, $2 seconds
  for _ in $(seq $(($2 * 10))); do [ -n "$(window_rect "$1")" ] && return 0; sleep 0.1; done
  return 1
}

# A screenshot in device pixels, of the whole output or of the logical area "x,y wxh".
shot() {
  local file=$1
  if [ $# -gt 1 ]; then as_user grim -g "$2" - >"$file"; else as_user grim - >"$file"; fi
  [ -s "$file" ] || fail "grim took no screenshot"
}

# Keys through one virtual keyboard: wtype announces a fresh keymap on every
# connection, so it waits a moment before the first key for the program to
# take it, and between keys for the program to act.
press() {
  local args=(-s 300)
  for key in "$@"; do args+=(-k "$key" -s 150); done
  as_user wtype "${args[@]}"
}

# A headless sway has no pointer device, so programs get no clicks: a virtual
# pointer (wayland_pointer.py) joins the seat for the whole session and takes
# commands through two FIFOs.
pointer_pid="" pointer_in="" pointer_out=""
start_pointer() {
  stop_pointer
  rm -f "$work/pointer.in" "$work/pointer.out"
  mkfifo "$work/pointer.in" "$work/pointer.out"
  as_user python3 "$work/wayland_pointer.py" <"$work/pointer.in" >"$work/pointer.out" 2>"$work/pointer.log" &
  pointer_pid=$!
  exec {pointer_in}>"$work/pointer.in" {pointer_out}<"$work/pointer.out"
  local reply=""
  read -r -t 10 reply <&"$pointer_out" || true
  [ "$reply" = ok ] || { cat "$work/pointer.log" >&2; fail "the virtual pointer did not join sway's seat"; }
}
stop_pointer() {
  [ -n "$pointer_in" ] && exec {pointer_in}>&-
  [ -n "$pointer_out" ] && exec {pointer_out}<&-
  pointer_in="" pointer_out=""
  [ -n "$pointer_pid" ] && { kill "$pointer_pid" 2>/dev/null || true; wait "$pointer_pid" 2>/dev/null || true; }
  pointer_pid=""
}
pointer() {
  local reply=""
  echo "$*" >&"$pointer_in"
  read -r -t 10 reply <&"$pointer_out" || true
  [ "$reply" = ok ] || fail "the virtual pointer did not take \"$*\": $reply"
}
# A click at a logical position of the 1280x1024 layout; $3 left or right.
click() {
  local button=272
  [ "$3" = right ] && button=273
  pointer move "$1" "$2" 1280 1024
  sleep 0.2
  pointer press "$button"
  pointer release "$button"
}

# Every start reads the same settings: the program rewrites them at exit.
start_pictorn() {
  write_settings "$photos"
  [ -f "$work/pictorn.log" ] && cat "$work/pictorn.log" >>"$work/pictorn-earlier.log"
  "${run_as[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$runtime" \
    WAYLAND_DISPLAY="$WAYLAND_DISPLAY" "${sanitizer_settings[@]}" QT_QPA_PLATFORM=wayland \
    "$prefix/bin/pictorn" >"$work/pictorn.log" 2>&1 &
  pictorn_pid=$!
  echo "$pictorn_pid" >"$work/pictorn.pid"
  wait_window 'Pictorn Version' 30 || fail "the main window did not appear on sway"
}

# F10 and Yes; a signal when that does not end the program.
stop_pictorn() {
  [ -n "$pictorn_pid" ] || return 0
  press Escape Escape F10
  wait_window '^PICTORN$' 10 && press Return
  for _ in $(seq 50); do kill -0 "$pictorn_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pictorn_pid" 2>/dev/null || true
  wait "$pictorn_pid" 2>/dev/null || true
  pictorn_pid=""
}
