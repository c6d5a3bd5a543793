#!/usr/bin/env bash
# Builds the benchmark photo folders (once) and measures the thumbnail grid.
#   scripts/bench-thumbnails.sh [CORPUS_DIR]    (default: bench-corpus/ in the project)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$top/bench-corpus}
for tool in convert jpegtran exiftool djpeg; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install imagemagick libjpeg-turbo-progs libimage-exiftool-perl" >&2; exit 1; }
done
[ -d "$corpus/jpeg" ] || bash "$top/scripts/make-photo-corpus.sh" "$corpus"
# A page of 24-megapixel photos for the memory figure, made from the corpus.
big="$corpus/jpeg-24mp"
if [ ! -d "$big" ]; then
  mkdir -p "$big.part"
  for i in $(seq -w 1 20); do
    convert "$corpus/jpeg/IMG_00$i.JPG" -resize 6000x4000! -quality 90 "$big.part/BIG_00$i.JPG"
  done
  mv "$big.part" "$big"
fi
"$top/scripts/build.sh" >/dev/null
"${PICTORN_BUILD_DIR:-$top/build}/bench/thumbnail_bench" "$corpus/jpeg" "$big"
