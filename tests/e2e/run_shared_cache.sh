#!/usr/bin/env bash
# The installed program on a real X server, with the shared thumbnail cache
# (~/.cache/thumbnails) in one of two hostile states:
#   foreign  the cache folder belongs to another account and holds a planted
#            thumbnail for the first photo: the grid paints the photos
#            themselves, and nothing in that folder is read or written;
#   fifo     a FIFO lies at the first photo's entry name: every cell paints,
#            and the program ends when asked (a reader waiting on the FIFO
#            would hold the grid and the exit forever).
# The foreign case hands a folder to another account, so it needs root; it is
# skipped (exit 77) otherwise.
# Usage: run_shared_cache.sh <build-dir> <sample-photo-dir> foreign|fifo
set -euo pipefail
build=$(cd "$1" && pwd)
samples=$2
situation=$3
other=65534

if [ "$situation" = foreign ]; then
  [ "$(id -u)" -eq 0 ] || { echo "skipped: needs root to hand the cache to another account"; exit 77; }
  # The program runs as root, the cache belongs to nobody.
  run_as_self=1
fi

# The URI GLib gives a path (g_filename_to_uri), and its entry's name.
uri_of() {
  python3 -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1].encode(), safe="/!$&'"'"'()*+,:=@~"))' "$1"
}
entry_name() { printf '%s' "$(uri_of "$1")" | md5sum | cut -d' ' -f1; }

before_start() {
  # Settled photos, which the program would keep thumbnails of.
  touch -d '1 hour ago' "$photos"/*
  first=$(find "$photos" -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | head -n1)
  first=$photos/$first
  cache=$home/.cache
  mkdir -p -m 700 "$cache/thumbnails/normal"
  entry=$cache/thumbnails/normal/$(entry_name "$first").png
  case $situation in
    foreign)
      mtime=$(stat -c %Y "$first")
      convert -size 128x96 xc:lime -set Thumb::URI "$(uri_of "$first" | sed 's/%/%%/g')" \
        -set Thumb::MTime "$mtime" "png:$entry"
      chown -R "$other:$other" "$cache"
      chmod -R a+rwX "$cache"
      find "$cache" -printf '%p %U %m %s %T@\n' | sort >"$work/cache-before"
      ;;
    fifo)
      mkfifo -m 600 "$entry"
      [ ${#run_as[@]} -eq 0 ] || chown -R "$other:$other" "$cache"
      ;;
  esac
}

# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

painted=$(grid_picture painted)
colours=$(convert "$painted" -format %k info:)
[ "$colours" -gt 200 ] || fail "the grid looks empty ($colours colours)"
if [ "$situation" = foreign ]; then
  lime=$(convert "$painted" -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' -format '%[fx:int(mean*w*h)]' info:)
  [ "$lime" -lt 100 ] || fail "the planted thumbnail was shown ($lime pixels)"
fi
# The first cell (the grid's top-left corner) holds the first photo's thumbnail.
first_cell=$(convert "$painted" -crop 40x30+30+30 +repage -format %k info:)
[ "$first_cell" -gt 20 ] || fail "the first photo's cell was not painted ($first_cell colours)"

quit_with_f10

if [ "$situation" = foreign ]; then
  find "$cache" -printf '%p %U %m %s %T@\n' | sort >"$work/cache-after"
  diff "$work/cache-before" "$work/cache-after" >&2 || fail "the other account's cache was changed"
fi
echo "shared cache ($situation) ok"
