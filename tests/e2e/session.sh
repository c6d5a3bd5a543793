# Shared by the end-to-end scripts (sourced, not run): installs the build into
# a temporary prefix, makes a folder of sample photos and a settings file that
# starts on it, starts a private X server with a window manager, and starts the
# installed program as an unprivileged user. Leaves $work, $prefix, $home,
# $photos, $ini, $window (the main window) and $pictorn_pid, and the helpers
# fail, press, quit_with_f10, same and grid_picture.
# A function before_start, when the script defines one, runs just before the
# program starts, and may set pictorn_args, the program's arguments, and
# pictorn_env, more of its environment (NAME=value each); a
# function after_start runs once it has started, before its window is awaited.
# Needs $build and $samples.

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh" pictorn-e2e
xvfb_pid="" wm_pid="" pictorn_pid=""
cleanup() {
  [ -n "$pictorn_pid" ] && kill "$pictorn_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/pictorn.log" >&2; exit 1; }

install_build
make_photos
# The start folder is the photos; the window opens in the normal state. The
# file has LF line ends and a short colour, both of which the program's own
# copy replaces, so the check below sees a new file.
write_settings_file "$photos" '#FFF' 0

# The program runs as an unprivileged user when root starts the test, unless
# the script set run_as_self=1: then root's own copy must keep its files per
# user although it may write into the install folder.
run_as=()
if [ "$(id -u)" -eq 0 ] && [ "${run_as_self:-0}" != 1 ]; then
  chown -R 65534:65534 "$home" "$photos"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# A private X server on a free display number, chosen by the server itself.
# No key repeats: on a loaded machine a key may be held long enough between
# its press and release to repeat, turning one Page Down into two.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac -ardelay 60000 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$work/display")
# A real window manager, so focus, modal boxes and frames behave as on a desktop.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# A script may set up more before the program starts (after the folders are handed over).
if declare -F before_start >/dev/null; then before_start; fi
"${run_as[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  "${sanitizer_settings[@]}" ${pictorn_env[@]+"${pictorn_env[@]}"} QT_QPA_PLATFORM=xcb "$prefix/bin/pictorn" ${pictorn_args[@]+"${pictorn_args[@]}"} \
  >"$work/pictorn.log" 2>&1 &
pictorn_pid=$!
if declare -F after_start >/dev/null; then after_start; fi

window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Pictorn Version' | head -n1) \
  || fail "the main window did not appear"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

# The thumbnail grid's area inside the window, in pixels.
grid_crop=460x340+235+45
# Prints the path of a grid picture named $1, taken once painting has settled
# (two equal pictures in a row).
grid_picture() {
  local previous="" current
  for attempt in $(seq 60); do
    current=$work/$1-$attempt.png
    xwd -silent -id "$window" | convert xwd:- -crop "$grid_crop" +repage "$current"
    if [ -n "$previous" ] && same "$previous" "$current"; then
      echo "$current"
      return
    fi
    previous=$current
    sleep 0.3
  done
  fail "the grid never settled"
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
press() { xdotool key --clearmodifiers "$1"; }
# F10, Yes to the question, and the program ends without an error.
quit_with_f10() {
  press F10
  local question
  question=$(timeout 15 xdotool search --sync --onlyvisible --name '^PICTORN$' | head -n1) \
    || fail "F10 did not ask before exiting"
  xdotool windowfocus "$question" 2>/dev/null || true
  press Return
  for _ in $(seq 100); do kill -0 "$pictorn_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pictorn_pid" 2>/dev/null && fail "the program did not end after Yes"
  wait "$pictorn_pid" || fail "the program ended with an error"
  pictorn_pid=""
}
