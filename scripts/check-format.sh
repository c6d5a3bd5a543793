#!/usr/bin/env bash
# Checks that every tracked C and C++ file of the program, its tools and its
# tests is laid out as .clang-format says. Prints the files that differ and
# fails when there is one; `clang-format -i FILE` lays a file out.
#   scripts/check-format.sh        (CLANG_FORMAT=... picks another binary)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null \
  || { echo "check-format.sh: $format is not installed (scripts/deps.sh run build)" >&2; exit 2; }
# A broken .clang-format would make every file differ; say so once instead.
"$format" --dump-config >/dev/null

mapfile -t files < <(git ls-files -- \
  {app,grabber,shotdate,metafile,tests}/'*.'{c,cc,cpp,h,hpp})
differ=()
for file in "${files[@]}"; do
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || differ+=("$file")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "check-format.sh: ${#differ[@]} of ${#files[@]} files are not laid out as .clang-format says:" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "check-format.sh: all ${#files[@]} files are laid out as .clang-format says"
