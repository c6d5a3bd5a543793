#!/usr/bin/env bash
# Builds the benchmark photo folder (once) and measures stepping through it in
# the viewer ("next picture shown", warm file cache).
#   scripts/bench-viewer.sh [CORPUS_DIR]    (default: bench-corpus/ in the project)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$top/bench-corpus}
if [ ! -d "$corpus/jpeg" ]; then
  for tool in convert jpegtran exiftool djpeg; do
    command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install imagemagick libjpeg-turbo-progs libimage-exiftool-perl" >&2; exit 1; }
  done
  bash "$top/scripts/make-photo-corpus.sh" "$corpus"
fi
build=${PICTORN_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" >/dev/null
cmake --build "$build" --target viewer_bench >/dev/null
"$build/bench/viewer_bench" "$corpus/jpeg"
