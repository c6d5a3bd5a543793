#!/usr/bin/env bash
# Checks which way includes run between the program's folders. Every
# #include in app/, metafile/, grabber/ and shotdate/ is resolved as the
# compiler would (beside the including file, then under the include roots)
# and names a folder; an include from one folder into another must be allowed
# by scripts/folder-deps.allow, else the file and line are printed and the
# check fails. Sideways includes fail as surely as circles do.
#
# The folders are app/'s own (main.cpp is "main"), with app/platform/ split
# into "platform" (the services) and "platform-dialogs" (the files of
# pictorn_platform_dialogs in app/platform/CMakeLists.txt); "metafile" is the
# player's public header and "metafile/src" its own parser and player;
# "grabber" and "shotdate" are the two programs beside the main one.
#   scripts/folder-deps.sh [--list]   (--list also prints every folder pair and its count)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
allow_file=$top/scripts/folder-deps.allow
cd "$top"

# The files of the dialogs library, read from its add_library() call.
dialogs=$(sed -n '/add_library(pictorn_platform_dialogs/,/)/p' app/platform/CMakeLists.txt \
  | grep -oE '[A-Za-z0-9_]+\.(cpp|h)' || true)
if [ -z "$dialogs" ]; then
  echo "folder-deps: no pictorn_platform_dialogs sources found in app/platform/CMakeLists.txt" >&2
  exit 2
fi
declare -A is_dialog=()
for name in $dialogs; do is_dialog[$name]=1; done

# The folder a file (a path relative to the top) belongs to.
folder_of() {
  local path=$1
  case $path in
    app/main.cpp) folder=main ;;
    app/platform/*)
      if [ -n "${is_dialog[${path##*/}]:-}" ]; then folder=platform-dialogs; else folder=platform; fi ;;
    app/*/*) folder=${path#app/}; folder=${folder%%/*} ;;
    metafile/src/*) folder=metafile/src ;;
    metafile/*) folder=metafile ;;
    grabber/*) folder=grabber ;;
    shotdate/*) folder=shotdate ;;
    *) folder= ;;
  esac
}

# Folds "." and ".." out of a relative path.
normalise() {
  local IFS=/ part
  local -a parts=() out=()
  read -ra parts <<< "$1"
  for part in "${parts[@]}"; do
    case $part in
      ''|.) ;;
      ..) if [ ${#out[@]} -gt 0 ]; then unset 'out[${#out[@]}-1]'; else out+=(..); fi ;;
      *) out+=("$part") ;;
    esac
  done
  normalised="${out[*]}"
}

# The include roots the targets use, in the compiler's order after the
# including file's own folder. Each library sees only some of them; here a
# header found under any of them counts, so a header outside the roots a
# file may use shows up as a forbidden folder, not as a miss.
roots=(app metafile metafile/src shotdate shotdate/src grabber/src)

declare -A known=() allowed=() used=()
for name in main platform platform-dialogs metafile metafile/src grabber shotdate; do known[$name]=1; done
for dir in app/*/; do dir=${dir%/}; known[${dir#app/}]=1; done

line_number=0
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  line=${line%%#*}
  [ -z "${line//[[:space:]]/}" ] && continue
  if [[ ! $line =~ ^[[:space:]]*([A-Za-z/-]+)[[:space:]]*-\>[[:space:]]*([A-Za-z/-]+)[[:space:]]*$ ]]; then
    echo "$allow_file:$line_number: not a \"from -> to\" line: $line" >&2
    exit 2
  fi
  from=${BASH_REMATCH[1]} to=${BASH_REMATCH[2]}
  for name in "$from" "$to"; do
    if [ -z "${known[$name]:-}" ]; then
      echo "$allow_file:$line_number: no folder is called $name" >&2
      exit 2
    fi
  done
  allowed["$from $to"]=1
done < "$allow_file"

faults=0
while IFS= read -r hit; do
  # file:line:#include "x" (or <x>)
  file=${hit%%:*}; rest=${hit#*:}; number=${rest%%:*}; directive=${rest#*:}
  [[ $directive =~ include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
  kind=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
  candidates=()
  [ "$kind" = '"' ] && candidates+=("${file%/*}/$name")
  for root in "${roots[@]}"; do candidates+=("$root/$name"); done
  target=
  for candidate in "${candidates[@]}"; do
    if [ -f "$candidate" ]; then
      normalise "$candidate"
      target=$normalised
      break
    fi
  done
  [ -n "$target" ] || continue          # a system or generated header
  folder_of "$file"; from=$folder
  folder_of "$target"; to=$folder
  [ -n "$to" ] && [ "$from" != "$to" ] || continue
  used["$from $to"]=$(( ${used["$from $to"]:-0} + 1 ))
  if [ -z "${allowed["$from $to"]:-}" ]; then
    echo "$file:$number: $from -> $to is not allowed: ${directive#"${directive%%[![:space:]]*}"}" >&2
    faults=$((faults + 1))
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
           --include='*.cpp' --include='*.h' app metafile grabber shotdate)

if [ "${1:-}" = --list ]; then
  for pair in "${!used[@]}"; do printf '%-16s -> %-16s %3d\n' ${pair} "${used[$pair]}"; done | sort
fi
if [ "$faults" -gt 0 ]; then
  echo "folder-deps: $faults include(s) run a way scripts/folder-deps.allow does not allow" \
       "(docs/ARCHITECTURE.md, \"Which way dependencies run\")" >&2
  exit 1
fi
echo "folder-deps: every include between folders runs an allowed way (${#used[@]} folder pairs)"
