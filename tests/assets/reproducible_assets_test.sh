#!/bin/sh
# The same recipes give the same bytes: a fresh generation from scratch matches, file for file,
# the asset folder the build made (the generator's bookkeeping aside).
set -eu
assetgen="$1"
assets="$2"
src="$3"
fresh="$4"
rm -rf "$fresh"
"$assetgen" --force --out "$fresh" --src "$src" >/dev/null
cd "$fresh"
status=0
find . -type f ! -path './.hashes/*' | sort > ../fresh-files.txt
while IFS= read -r f; do
  if ! cmp -s "$f" "$assets/$f"; then
    echo "differs from the build's: $f"
    status=1
  fi
done < ../fresh-files.txt
[ "$status" = 0 ] && echo "$(wc -l < ../fresh-files.txt) files byte-identical"
exit $status
