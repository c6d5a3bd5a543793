#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/packages/LIST.txt)
# that are not installed yet. Fast when nothing is missing: it only asks dpkg.
#   scripts/deps.sh run build        what building and running Pictorn need
#   scripts/deps.sh run build test   ... and what its tests need
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=()
for name in "$@"; do
  [ -f "$here/packages/$name.txt" ] || { echo "deps.sh: no package list $name" >&2; exit 2; }
  lists+=("$here/packages/$name.txt")
done
[ ${#lists[@]} -gt 0 ] || { echo "usage: deps.sh run|build|test ..." >&2; exit 2; }

mapfile -t wanted < <(cat "${lists[@]}" | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)
  [[ $status == ii* ]] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
