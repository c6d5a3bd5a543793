#!/usr/bin/env bash
# The user's documents (README, the manual page, the AppStream metainfo) say
# what the program does: the same keys, every file the program keeps, the
# features a user meets, and no promise the program does not keep.
# Usage: check_docs.sh <source-dir>
set -euo pipefail
top=$1
readme=$top/README.md
man=$top/packaging/man/pictorn.1.in
metainfo=$top/packaging/org.pictorn.Pictorn.metainfo.xml.in
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The keys of the README's table and of the manual page's KEYS section.
readme_keys=$(sed -n '/^## Keyboard/,/^## /p' "$readme" | grep -E '^\| [^-k]' | cut -d'|' -f2 |
  tr '/' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$' | sort -u)
man_keys=$(sed -n '/^\.SH KEYS/,/^\.SH /p' "$man" | grep -A1 '^\.TP' | grep '^\.B ' | sed 's/^\.B //' |
  tr '/' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^$' | sort -u)
[ "$readme_keys" = "$man_keys" ] ||
  fail "the README and the manual page list different keys: $(diff <(echo "$readme_keys") <(echo "$man_keys") | grep '^[<>]' | tr '\n' ' ')"

# F5 is described alike: it reads the folder again from the first page.
sed -n '/^## Keyboard/,/^## /p' "$readme" | grep -E '^\| F5 ' | grep -q 'read the folder again' ||
  fail "the README's F5 does not say that it reads the folder again"
sed -n '/^\.B F5/,/^\.TP/p' "$man" | grep -q 'Read the folder again' ||
  fail "the manual page's F5 does not say that it reads the folder again"

# Every file the program keeps beside its settings is named in the README and
# the manual page.
for file in pictorn.ini pictorn.prn pictorn-extra.ini; do
  grep -q "$file" "$readme" || fail "the README does not name $file"
  grep -q "${file//-/\\\\-}" "$man" || fail "the manual page does not name $file"
done
grep -q 'pictorn-extra.ini' "$metainfo" || fail "the metainfo does not name pictorn-extra.ini"

# What a user meets: the other image types, drag and drop, the shared cache.
for doc in "$readme" "$man" "$metainfo"; do
  grep -q 'WebP' "$doc" || fail "$(basename "$doc") does not mention the other image types"
  grep -qi 'drag' "$doc" || fail "$(basename "$doc") does not mention drag and drop"
  grep -qi 'thumbnail cache' "$doc" || fail "$(basename "$doc") does not mention the shared thumbnail cache"
done

# A start without arguments opens the settings' start folder, not the last one shown.
if grep -nE 'last (closed|exit)|when (the window|it) was last closed' "$readme" "$man" "$metainfo"; then
  fail "a document promises the folder of the last exit"
fi
exit $status
