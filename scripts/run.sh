#!/usr/bin/env bash
# Installs what building and running need, builds, and starts pictorn.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" run build
"$top/scripts/build.sh"
exec "${PICTORN_BUILD_DIR:-$top/build}/bin/pictorn" "$@"
