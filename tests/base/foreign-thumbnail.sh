#!/usr/bin/env bash
# Writes a thumbnail into the shared cache as another program that follows the
# freedesktop.org Thumbnail Managing Standard does: a PNG named by the MD5 of
# the file's URI, holding that URI and the file's modification time (and the
# picture's size when given), written under another name and moved into place.
# Usage: foreign-thumbnail.sh CACHE_ROOT BUCKET URI MTIME WIDTHxHEIGHT COLOUR [WIDTH HEIGHT]
set -euo pipefail
root=$1 bucket=$2 uri=$3 mtime=$4 size=$5 colour=$6
name=$(printf '%s' "$uri" | md5sum | cut -d' ' -f1).png
# ImageMagick reads % in a property as the start of an escape.
properties=(-set Thumb::URI "${uri//%/%%}" -set Thumb::MTime "$mtime")
[ $# -lt 8 ] || properties+=(-set Thumb::Image::Width "$7" -set Thumb::Image::Height "$8")
mkdir -p -m 700 "$root/$bucket"
convert -size "$size" "xc:$colour" "${properties[@]}" "png:$root/$bucket/.$name.part"
chmod 600 "$root/$bucket/.$name.part"
mv "$root/$bucket/.$name.part" "$root/$bucket/$name"
