#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${PICTORN_BUILD_DIR:-$top/build}
"$top/scripts/deps.sh" run build test
"$top/scripts/build.sh" -DPICTORN_REQUIRE_TESTS=ON
# Services the tests talk to (each script starts its own and is quick when it runs already).
for service in "$top"/scripts/services/*.sh; do
  [ -e "$service" ] && bash "$service"
done
# The print tests' queue, handed to them (and to CUPS as the default
# destination) without touching the machine's own default printer.
export PICTORN_PDF_QUEUE=${PICTORN_PDF_QUEUE:-PDF}
export PRINTER=$PICTORN_PDF_QUEUE
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
