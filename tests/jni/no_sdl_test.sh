#!/bin/sh
# The JNI library holds no SDL at all: it loads no SDL library (readelf -d) and references no SDL,
# SDL_image, SDL_ttf or SDL2_mixer function (nm -D). It draws on its host's context, its host
# pulls the sound, and pictures and text go through libpng, FreeType and HarfBuzz directly.
set -eu
lib="$1"
needed=$(readelf -d "$lib" | grep NEEDED | sed 's/.*\[\(.*\)\]/\1/' || true)
if echo "$needed" | grep -qi 'sdl'; then
  echo "loads SDL:"
  echo "$needed"
  exit 1
fi
undefined=$(nm -D --undefined-only "$lib" | awk '{print $NF}' | sed 's/@.*//')
bad=$(echo "$undefined" | grep -E '^(SDL_|IMG_|TTF_|Mix_)' || true)
if [ -n "$bad" ]; then
  echo "references SDL functions:"
  echo "$bad" | head -20
  exit 1
fi
for want in libpng16 libfreetype libharfbuzz; do
  echo "$needed" | grep -q "^$want" || { echo "does not load $want (pictures and text go through it)"; exit 1; }
done
echo "no SDL; loads: $(echo "$needed" | tr '\n' ' ')"
