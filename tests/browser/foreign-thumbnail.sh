#!/usr/bin/env bash
# Writes a thumbnail into the shared cache as another program that follows the
# freedesktop.org Thumbnail Managing Standard does: a PNG named by the MD5 of
# the file's URI, holding that URI and the file's modification time, written
# under another name and moved into place.
# Usage: foreign-thumbnail.sh CACHE_ROOT BUCKET FILE MTIME WIDTHxHEIGHT COLOUR
set -euo pipefail
root=$1 bucket=$2 file=$3 mtime=$4 size=$5 colour=$6
uri="file://$file" # the tests' paths hold nothing that needs escaping
name=$(printf '%s' "$uri" | md5sum | cut -d' ' -f1).png
mkdir -p -m 700 "$root/$bucket"
convert -size "$size" "xc:$colour" -set Thumb::URI "$uri" -set Thumb::MTime "$mtime" \
  "png:$root/$bucket/.$name.part"
chmod 600 "$root/$bucket/.$name.part"
mv "$root/$bucket/.$name.part" "$root/$bucket/$name"
