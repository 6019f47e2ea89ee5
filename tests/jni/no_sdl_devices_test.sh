#!/bin/sh
# The production library opens no window, context or sound device of its own: it references none of
# SDL's window, GL or audio functions and no SDL2_mixer, and does not load libSDL2_mixer.
set -eu
lib="$1"
undefined=$(nm -D --undefined-only "$lib" | awk '{print $NF}' | sed 's/@.*//')
bad=$(echo "$undefined" | grep -E '^(SDL_(CreateWindow|GL_|OpenAudio|OpenAudioDevice|PauseAudio|QueueAudio|InitSubSystem|Init$|CreateRenderer|PollEvent)|Mix_)' || true)
if [ -n "$bad" ]; then
  echo "references SDL video, audio or mixer functions:"
  echo "$bad" | head -20
  exit 1
fi
needed=$(readelf -d "$lib" | grep NEEDED || true)
if echo "$needed" | grep -q 'libSDL2_mixer'; then
  echo "loads SDL2_mixer:"
  echo "$needed"
  exit 1
fi
echo "no SDL video, audio or mixer; loads: $(echo "$needed" | sed 's/.*\[\(.*\)\]/\1/' | tr '\n' ' ')"
