#!/bin/sh
# The same recipes give the same bytes: a fresh generation from scratch matches, file for file,
# the asset folder the build made (the generator's bookkeeping aside). It runs in a home folder of
# its own that starts empty, as on a fresh machine: the tools it calls must not speak differently
# the first time they meet a home folder (no sound-server settings in it yet).
set -eu
assetgen="$1"
assets="$2"
src="$3"
fresh="$4"
home="$fresh.home"
rm -rf "$fresh" "$home"
mkdir -p "$home"
HOME="$home" env -u XDG_RUNTIME_DIR "$assetgen" --force --out "$fresh" --src "$src" >/dev/null
rm -rf "$home"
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
