#!/usr/bin/env bash
# Configures and builds everything into build/ (or $PICTORN_BUILD_DIR).
#   scripts/build.sh [-DOPTION=VALUE ...]
# Options given here, and PICTORN_WARNINGS_AS_ERRORS from the environment, are
# passed to CMake; without them a configured tree is only built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${PICTORN_BUILD_DIR:-$top/build}
options=("$@")
[ -z "${PICTORN_WARNINGS_AS_ERRORS:-}" ] || options+=("-DPICTORN_WARNINGS_AS_ERRORS=$PICTORN_WARNINGS_AS_ERRORS")
if [ ! -f "$build/build.ninja" ] || [ ${#options[@]} -gt 0 ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
cmake --build "$build"
