#!/usr/bin/env bash
# Builds the Debian package from an already built tree, unpacks it into a
# temporary root and checks what a clean machine would get: the files in their
# places and nothing else, valid desktop integration files, and the dependencies.
# Usage: check_package.sh <build-dir>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "$build/package-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

timeout 120 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/out/pictorn_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected exactly one pictorn_*.deb"
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

# Exactly the three deliverables, the header, the manual pages and the desktop
# files: no test,
# benchmark or fuzz program may slip into the package.
expected=$(printf '%s\n' \
  usr/bin/gleanix \
  usr/bin/pictorn \
  usr/include/shotstamp.h \
  usr/share/applications/org.pictorn.Pictorn.desktop \
  usr/share/doc/pictorn/copyright \
  usr/share/icons/hicolor/scalable/apps/org.pictorn.Pictorn.svg \
  usr/share/man/man1/gleanix.1.gz \
  usr/share/man/man1/pictorn.1.gz \
  usr/share/metainfo/org.pictorn.Pictorn.metainfo.xml)
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | grep -v '/libshotstamp\.so$' | sort)
[ "$actual" = "$expected" ] || { diff <(echo "$expected") <(echo "$actual") >&2; fail "unexpected package contents"; }
lib=$(cd "$root" && find usr/lib -name libshotstamp.so)
[ -n "$lib" ] || fail "libshotstamp.so missing"
# Whole outputs go to grep, which reads them to the end: with pipefail, a grep
# that stopped at its first match would leave the writer a broken pipe.
nm -D --defined-only "$root/$lib" | grep -w GetExifDate >/dev/null || fail "libshotstamp.so does not export GetExifDate"
for program in pictorn gleanix; do
  [ -x "$root/usr/bin/$program" ] || fail "$program is not executable"
done

# The program must find the library where the package puts it (Qt keeps
# string literals as UTF-16, hence -el).
rel=$(realpath --relative-to="$root/usr/bin" "$root/$(dirname "$lib")")
strings -el "$root/usr/bin/pictorn" | grep -F -- "$rel/libshotstamp.so" >/dev/null \
  || fail "pictorn does not look for the library in $rel"

desktop-file-validate "$root/usr/share/applications/org.pictorn.Pictorn.desktop" \
  || fail "desktop entry does not validate"
grep -qx 'Exec=pictorn %F' "$root/usr/share/applications/org.pictorn.Pictorn.desktop" \
  || fail "desktop entry does not hand the chosen files to the program"
grep -qx 'Categories=Graphics;Viewer;' "$root/usr/share/applications/org.pictorn.Pictorn.desktop" \
  || fail "desktop entry categories"
for type in image/bmp image/x-icon image/vnd.microsoft.icon image/wmf image/x-wmf image/jpeg image/gif image/png image/webp image/tiff; do
  grep -q "^MimeType=.*$type;" "$root/usr/share/applications/org.pictorn.Pictorn.desktop" \
    || fail "desktop entry lacks $type"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/org.pictorn.Pictorn.metainfo.xml" \
  || fail "metainfo does not validate"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/org.pictorn.Pictorn.metainfo.xml" \
  || fail "metainfo does not name the MIT licence"

# The manual pages are found by name and format without a warning.
for page in pictorn gleanix; do
  MANPATH=$root/usr/share/man man -w "$page" | grep -x "$root/usr/share/man/man1/$page.1.gz" >/dev/null \
    || fail "man does not find $page(1)"
  warnings=$(MANPATH=$root/usr/share/man MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page(1) formats with warnings: $warnings"
done
MANPATH=$root/usr/share/man MANWIDTH=80 LC_ALL=C.UTF-8 man gleanix | grep -F '(255)' >/dev/null \
  || fail "gleanix(1) does not explain the exit codes"

# The licence in Debian's machine-readable copyright format.
copyright=$root/usr/share/doc/pictorn/copyright
sed -n 1p "$copyright" | grep -x 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' >/dev/null \
  || fail "copyright file is not in the machine-readable format"
grep -qx 'License: MIT' "$copyright" || fail "copyright file does not name the MIT licence"

# The build's own program folder holds the three deliverables and nothing else
# (a run of the portable copy may add its own settings files there).
shipped=$(cd "$build/bin" && ls -A | grep -vxE 'pictorn\.ini|pictorn-extra\.ini|pictorn\.prn|Img\.html' | sort)
[ "$shipped" = "$(printf '%s\n' gleanix libshotstamp.so pictorn)" ] \
  || fail "build/bin holds more than the deliverables: $(echo $shipped)"

depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-ipafont-gothic qt6-translations-l10n qt6-image-formats-plugins qt6-wayland libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libqt6svg6 libcurl4; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
echo "package ok: $(basename "$deb")"
