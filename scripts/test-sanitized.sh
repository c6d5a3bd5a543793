#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs every test there; any report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${PICTORN_SANITIZE_BUILD_DIR:-$top/build-sanitize}
"$top/scripts/deps.sh" run build test
PICTORN_BUILD_DIR=$build "$top/scripts/build.sh" -DPICTORN_REQUIRE_TESTS=ON -DPICTORN_SANITIZE=ON
for service in "$top"/scripts/services/*.sh; do
  [ -e "$service" ] && bash "$service"
done
export PICTORN_PDF_QUEUE=${PICTORN_PDF_QUEUE:-PDF}
export PRINTER=$PICTORN_PDF_QUEUE
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$top/scripts/sanitizer/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd "$build"
# The fuzzers' short runs are sanitized already and run in the normal build.
ctest --output-on-failure -j "$(nproc)" -LE fuzz "$@"
