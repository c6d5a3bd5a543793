# shellcheck shell=bash
# What the X11 and the Wayland sessions share (sourced, not run): a work
# folder under /tmp that an unprivileged user can reach, the build installed
# read-only into a prefix in it, a folder of sample photos, the settings
# file, and the sanitizers' settings for the program.
# Needs $build and $samples; sets $work, $prefix, $home, $photos and $ini.

# Under /tmp rather than the build tree: an unprivileged user has to reach it.
work=$(mktemp -d "/tmp/$1.XXXXXX")
chmod 755 "$work"
prefix=$work/prefix home=$work/home photos=$work/photos
ini=$home/.config/pictorn/pictorn.ini

# Installs the build into $prefix, which nobody may then change.
install_build() {
  timeout 60 cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
  chmod -R a-w "$prefix"
}

# Enough photos for several pages at the default thumbnail size.
make_photos() {
  mkdir -p "$photos" "$home/.config/pictorn"
  for copy in 1 2 3; do
    for file in "$samples"/*.jpg; do cp "$file" "$photos/${copy}_$(basename "$file")"; done
  done
}

# A settings file whose line 6 is the browser's background colour $2, line
# 12 the start folder $1 and line 15 the window state at exit $3 (2
# maximised, 0 normal).
write_settings_file() {
  {
    for _ in 1 2 3 4 5; do printf '""\n'; done
    printf '"%s"\n' "$2"
    for _ in 1 2 3 4 5; do printf '1\n'; done
    printf '"%s"\n' "$1"
    printf '16744576\n0\n%s\n0\n' "$3"
    for _ in 1 2 3; do printf '"未使用"\n'; done
  } >"$ini"
}

# A clean environment for the program, except the sanitizers' settings in a
# sanitizer build. The program's user may not reach the project's folder, so
# the leak suppressions travel with it into the work folder.
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
  install -m 644 "${BASH_REMATCH[1]}" "$work/lsan.supp"
  LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=${BASH_REMATCH[1]}/suppressions=$work/lsan.supp}
fi
sanitizer_settings=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  if [ -n "${!name:-}" ]; then sanitizer_settings+=("$name=${!name}"); fi
done
