#!/usr/bin/env bash
# Pictorn on folders behind a slow file system (what a NAS costs per round
# trip), beside gThumb on the same folders in the same run.
#
#   scripts/bench-slowdisk.sh [CORPUS_DIR] [WORK_DIR]
#       CORPUS_DIR  the benchmarks' photos (default bench-corpus/ in the project;
#                   made by scripts/make-photo-corpus.sh when missing)
#       WORK_DIR    where the folders and mounts go (default /tmp/pictorn-slowdisk)
#   RUNS=3 (Pictorn runs per row, the median is shown), PEER_RUNS=1 (gThumb),
#   PEER=0 leaves gThumb out.
#
# Needs /dev/fuse (run as root, as CI does) and installs what is missing of
# scripts/packages/test.txt and bench.txt (fuse3, python3-fusepy, Xvfb, gThumb).
# The folders: 2,000 small JPEGs made from the corpus (1024x768; 100 photos,
# each under 20 names) and 20,000 names (hard links to them). Each run gets a
# fresh mount of scripts/latencyfs.py (every getattr, readdir, open, read and
# getxattr answered after the delay; the kernel keeps nothing between calls), a
# fresh shared thumbnail cache and a fresh home.
#
# Pictorn (build/bench/slowdisk_bench, offscreen, opened as `pictorn FOLDER`):
#   frozen   the longest a 10 ms timer on the window's thread was late
#   first    time from the start of the process to the first painted thumbnail
#   listed   ... to the whole listing (count, page buttons) in the window
# gThumb (`gthumb FOLDER` on an Xvfb screen, 1280x1024):
#   first    time from its launch to the first screenshot that shows thumbnails:
#            the screen is grabbed every 100 ms, and it shows thumbnails once
#            more than 1% of its pixels are strongly coloured (the photos are;
#            gThumb's own window is grey); "-1": none within 300 s. Its frozen
#            time is not measured.
# latencyfs.py runs on libfuse 2 (python3-fusepy), which lets the kernel look
# up the new names of one folder one at a time: a whole listing there costs
# about the delay times the files, however
# many looks the program keeps in flight; a kernel SMB or NFS client looks
# names up in parallel. The first page and the window's answers do not wait
# for it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$top/bench-corpus}
work=${2:-/tmp/pictorn-slowdisk}
runs=${RUNS:-3}
peer_runs=${PEER_RUNS:-1}
peer=${PEER:-1}
build=${PICTORN_BUILD_DIR:-$top/build}

"$top/scripts/deps.sh" test bench >/dev/null
[ -w /dev/fuse ] || { echo "bench-slowdisk: /dev/fuse cannot be opened (run as root)" >&2; exit 1; }
[ -d "$corpus/jpeg" ] || bash "$top/scripts/make-photo-corpus.sh" "$corpus"
cmake --build "$build" --target slowdisk_bench >/dev/null
bench=$build/bench/slowdisk_bench

# The folders, made once.
mkdir -p "$work"
if [ ! -d "$work/src/p2000" ]; then
  rm -rf "$work/src/p2000" "$work/src/p20000" && mkdir -p "$work/src/small" "$work/src/p2000" "$work/src/p20000"
  for photo in "$corpus"/jpeg/*.JPG; do
    small=$work/src/small/$(basename "$photo")
    [ -f "$small" ] || /usr/bin/convert -define jpeg:size=2048x1536 "$photo" -resize 1024x768 -quality 85 "$small"
  done
  mapfile -t smalls < <(ls "$work/src/small"/*.JPG)
  for i in $(seq 0 19999); do
    photo=${smalls[$((i % ${#smalls[@]}))]}
    name=$(printf 'IMG_%05d.JPG' "$i")
    [ "$i" -lt 2000 ] && ln "$photo" "$work/src/p2000/$name"
    ln "$photo" "$work/src/p20000/$name"
  done
fi

mnt=$work/mnt
mkdir -p "$mnt"
fs_pid=
mount_slow() { # DELAY_MS: the sources behind the delay at $mnt
  /usr/bin/python3 "$top/scripts/latencyfs.py" "$work/src" "$mnt" "$1" >/dev/null 2>&1 &
  fs_pid=$!
  for _ in $(seq 100); do
    [ "$(stat -f -c %t "$mnt" 2>/dev/null)" = 65735546 ] && return 0
    sleep 0.1
  done
  echo "bench-slowdisk: the latency file system did not mount" >&2
  exit 1
}
unmount_slow() {
  [ -n "$fs_pid" ] || return 0
  fusermount -u -z "$mnt" 2>/dev/null || true
  wait "$fs_pid" 2>/dev/null || true
  fs_pid=
}
xvfb_pid=
cleanup() {
  unmount_slow
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/.*$1=\\([-0-9]*\\).*/\\1/p"; }

# One row: Pictorn RUNS times on FOLDER (DELAY_MS 0: the local disk), median figures.
pictorn_row() { # DELAY_MS FOLDER_NAME [bench options ...]
  local delay=$1 name=$2 out frozen=() first=() listed=() up=() folder
  shift 2
  for _ in $(seq "$runs"); do
    if [ "$delay" -gt 0 ]; then mount_slow "$delay"; folder=$mnt/$name; else folder=$work/src/$name; fi
    local options=()
    for option in "$@"; do options+=("${option//@MNT@/$mnt}"); done
    out=$("$bench" "$folder" "${options[@]}" 2>/dev/null | tail -1)
    unmount_slow
    frozen+=("$(echo "$out" | field late_ms)")
    first+=("$(echo "$out" | field first_ms)")
    listed+=("$(echo "$out" | field listed_ms)")
    up+=("$(echo "$out" | field up_ms)")
  done
  printf '%s\t%s\t%s\t%s\t%s\n' "$(printf '%s\n' "${frozen[@]}" | median)" "$(printf '%s\n' "${first[@]}" | median)" \
    "$(printf '%s\n' "${listed[@]}" | median)" "$(printf '%s\n' "${up[@]}" | median)" "$(echo "$out" | field window_ms)"
}

# gThumb's first thumbnails on FOLDER, PEER_RUNS times, the median in ms.
gthumb_first() { # DELAY_MS FOLDER_NAME
  local delay=$1 name=$2 times=() folder home start shown pid
  if [ -z "$xvfb_pid" ]; then
    Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
  fi
  for _ in $(seq "$peer_runs"); do
    if [ "$delay" -gt 0 ]; then mount_slow "$delay"; folder=$mnt/$name; else folder=$work/src/$name; fi
    home=$(mktemp -d "$work/home.XXXXXX")
    start=$(date +%s%N)
    # In a session of its own, so that it and its helpers are ended together by its id.
    HOME=$home XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config DISPLAY=:77 \
      setsid dbus-run-session -- gthumb "$folder" >/dev/null 2>&1 &
    pid=$!
    shown=-1
    while [ $(( ($(date +%s%N) - start) / 1000000 )) -lt 300000 ]; do
      coloured=$(DISPLAY=:77 import -window root -depth 8 png:- 2>/dev/null |
        /usr/bin/convert png:- -colorspace HSL -channel G -separate +channel -threshold 50% -format '%[fx:mean]' info: 2>/dev/null || echo 0)
      if awk -v c="$coloured" 'BEGIN { exit !(c > 0.01) }'; then
        shown=$(( ($(date +%s%N) - start) / 1000000 ))
        break
      fi
      sleep 0.1
    done
    kill -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -rf "$home"
    unmount_slow
    times+=("$shown")
  done
  printf '%s\n' "${times[@]}" | median
}

printf '%-40s %10s %10s %10s %12s\n' "folder, delay per call" "frozen ms" "first ms" "listed ms" "gThumb first"
row() { # LABEL DELAY_MS FOLDER_NAME
  local label=$1 delay=$2 name=$3 figures peer_first=-
  figures=$(pictorn_row "$delay" "$name")
  [ "$peer" = 1 ] && peer_first=$(gthumb_first "$delay" "$name")
  printf '%-40s %10s %10s %10s %12s\n' "$label" "$(cut -f1 <<<"$figures")" "$(cut -f2 <<<"$figures")" \
    "$(cut -f3 <<<"$figures")" "$peer_first"
}
row "2,000 photos, 1 ms" 1 p2000
row "2,000 photos, 5 ms" 5 p2000
row "20,000 photos, 1 ms" 1 p20000
row "2,000 photos, local disk" 0 p2000
row "20,000 photos, local disk" 0 p20000

# A click on 上 at once when the window is up, while 20,000 photos are read at 1 ms.
up=$(pictorn_row 1 p20000 --up | cut -f4)
printf '%-40s %10s\n' "click on 上 during 20,000 at 1 ms: ms" "$up"
# `pictorn FOLDER` (2,000 at 1 ms) while the settings' start folder is the 20,000 one.
figures=$(pictorn_row 1 p2000 --start-folder "@MNT@/p20000")
printf '%-40s %10s %10s (window up at %s ms)\n' "FOLDER 2,000 over stored 20,000, 1 ms" "$(cut -f1 <<<"$figures")" \
  "$(cut -f2 <<<"$figures")" "$(cut -f5 <<<"$figures")"
