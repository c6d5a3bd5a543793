#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${PICTORN_BUILD_DIR:-$top/build}
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
# Services the tests talk to (each script starts its own and is quick when it runs already).
for service in "$top"/scripts/services/*.sh; do
  [ -e "$service" ] && bash "$service"
done
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
