#!/usr/bin/env bash
# Lists which folders of the main program include headers of which others
# ("from -> to", with the number of includes) and fails when they form a
# circle. The metafile player is counted as core.
#   scripts/folder-deps.sh
set -euo pipefail
cd "$(dirname "$0")/../app"
edges=$(grep -rHo '#include "[a-z]*/' --include='*.cpp' --include='*.h' . \
  | sed -E 's#^\./##; s#:\#include "# #; s#/ *$##' \
  | awk '{ n = split($1, parts, "/"); from = (n == 1) ? "main" : parts[1]; to = $2; sub(/\/$/, "", to);
           if (from != to) print from, to }' \
  | sort | uniq -c)
printf '%s\n' "$edges" | awk '{ printf "%-9s -> %-9s %3d\n", $2, $3, $1 }'
if ! printf '%s\n' "$edges" | awk '{ print $2, $3 }' | tsort > /dev/null 2> /tmp/folder-deps.$$; then
  cat /tmp/folder-deps.$$ >&2; rm -f /tmp/folder-deps.$$
  echo "the folders include each other in a circle" >&2
  exit 1
fi
rm -f /tmp/folder-deps.$$
echo "no circle"
