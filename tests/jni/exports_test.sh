#!/bin/sh
# The production library's dynamic symbols: the JNI entry points and nothing else.
set -eu
lib="$1"
others=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v -E '^(Java_|JNI_OnLoad$)' || true)
if [ -n "$others" ]; then
  echo "exported besides the JNI entry points:"
  echo "$others" | head -20
  exit 1
fi
nm -D --defined-only "$lib" | grep -q ' Java_org_pennyfield_engine_PennyfieldRenderer_nativeRender$' || { echo "nativeRender is not exported"; exit 1; }
echo "$(nm -D --defined-only "$lib" | wc -l) symbols, all JNI entry points"
