#!/bin/sh
# Copy throughput of ShellCopy against cp for the same large files, warm
# cache, best of three rounds, on the same file system and onto /dev/shm.
# Usage: tests/fileops/bench_copy.sh BUILD_DIR [FILES] [MB_PER_FILE]
set -eu
build=${1:?build directory}
files=${2:-4}
mb=${3:-512}
bench="$build/tests/fileops_copy_bench"
work=$(mktemp -d /tmp/pictorn-copybench-XXXXXX)
shm=$(mktemp -d /dev/shm/pictorn-copybench-XXXXXX)
trap 'rm -rf "$work" "$shm"' EXIT

mkdir "$work/src"
head -c $((mb * 1024 * 1024)) /dev/urandom > "$work/src/photo0.bin"
i=1
while [ "$i" -lt "$files" ]; do cp "$work/src/photo0.bin" "$work/src/photo$i.bin"; i=$((i + 1)); done
total=$((files * mb))

now() { date +%s.%N; }
best() { printf '%s\n' "$@" | sort -g | head -1; }

round() { # target-parent
  cpt=""; pt=""
  for r in 1 2 3; do
    rm -rf "$1/cp" "$1/px"; mkdir "$1/cp" "$1/px"; sync
    s=$(now); cp "$work"/src/* "$1/cp/"; e=$(now); cpt="$cpt $(echo "$e - $s" | bc)"
    rm -rf "$1/cp"; sync
    s=$(now); "$bench" "$work/src" "$1/px" > /dev/null; e=$(now); pt="$pt $(echo "$e - $s" | bc)"
    rm -rf "$1/px"
  done
  c=$(best $cpt); p=$(best $pt)
  printf '%-10s cp %7.1f MB/s   ShellCopy %7.1f MB/s   ratio %5.1f %%\n' "$2" \
    "$(echo "$total / $c" | bc -l)" "$(echo "$total / $p" | bc -l)" "$(echo "100 * $c / $p" | bc -l)"
}

cat "$work"/src/* > /dev/null
round "$work" "same fs"
round "$shm" "/dev/shm"
