#!/bin/sh
# The JNI library configured and built on its own, as an Android app's externalNativeBuild does,
# with SDL2 (core, image, ttf, mixer) and EGL hidden from pkg-config: it must need none of them,
# add no desktop, generator or test target, and hold no SDL. Without JNI headers the configuration
# stops with a clear message.
# Usage: library_alone_test.sh <source dir> <scratch dir> <jobs>
set -eu
src="$1"
out="$2"
jobs="${3:-2}"
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
rm -rf "$out/pkgconfig" "$out/nojni"
mkdir -p "$out/pkgconfig"
# Every pkg-config file of the system but SDL's and EGL's.
for dir in $(pkg-config --variable pc_path pkg-config | tr ':' ' '); do
  [ -d "$dir" ] || continue
  for pc in "$dir"/*.pc; do
    [ -e "$pc" ] || continue
    name=$(basename "$pc" .pc)
    case "$name" in sdl2|SDL2*|egl) continue ;; esac
    [ -e "$out/pkgconfig/$name.pc" ] || ln -s "$pc" "$out/pkgconfig/$name.pc"
  done
done
export PKG_CONFIG_LIBDIR="$out/pkgconfig"
export PKG_CONFIG_PATH=""
for hidden in sdl2 SDL2_mixer SDL2_image SDL2_ttf egl; do
  if pkg-config --exists "$hidden"; then echo "could not hide $hidden from pkg-config"; exit 1; fi
done

# Unoptimised: what is compiled and linked matters here, not its speed.
cmake -S "$src" -B "$out/build" -G Ninja -DPENNYFIELD_LIBRARY_ONLY=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0 >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log"; echo "the library alone does not configure without SDL and EGL"; exit 1; }
targets=$(cmake --build "$out/build" --target help | awk -F: '/:/ {print $1}')
for unwanted in pennyfield sdl_devices desktop assetgen assets tourplan engine_tests pennyfield-bench; do
  if echo "$targets" | grep -qx "$unwanted"; then echo "the library alone still adds '$unwanted'"; exit 1; fi
done
cmake --build "$out/build" -j "$jobs" --target pennyfield_jni >"$out/build.log" 2>&1 ||
  { tail -40 "$out/build.log"; echo "the library alone does not build"; exit 1; }
"$here/no_sdl_test.sh" "$out/build/libpennyfield.so"
"$here/exports_test.sh" "$out/build/libpennyfield.so"

# No JNI headers: a clear stop, not a build without the library.
if cmake -S "$src" -B "$out/nojni" -G Ninja -DPENNYFIELD_LIBRARY_ONLY=ON -DJAVA_INCLUDE_PATH=/nonexistent \
     -DJAVA_INCLUDE_PATH2=/nonexistent >"$out/nojni.log" 2>&1; then
  echo "configured without JNI headers"
  exit 1
fi
grep -q "JNI headers" "$out/nojni.log" || { cat "$out/nojni.log"; echo "no clear message without JNI headers"; exit 1; }
echo "the library alone configures and builds without SDL and EGL; without JNI headers it stops and says why"
