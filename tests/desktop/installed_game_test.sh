#!/bin/sh
# Installs the build into a scratch prefix and runs the installed program from another folder:
# it must find its data under PREFIX/share/pennyfield and play a short script headless; with the
# data gone it must say where it looked and fail.
set -eu
build="$1"
prefix="$2/prefix"
rm -rf "$2"
mkdir -p "$2/elsewhere"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/pennyfield share/pennyfield/MultiLanguage.plist share/applications/com.brightkin.Pennyfield.desktop \
         share/metainfo/com.brightkin.Pennyfield.metainfo.xml share/man/man6/pennyfield.6 \
         share/icons/hicolor/256x256/apps/com.brightkin.Pennyfield.png; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Installed stripped: no debug sections, a fraction of the build's size.
if readelf -S "$prefix/bin/pennyfield" | grep -q '\.debug_'; then echo "the installed program keeps its debug information"; exit 1; fi
# One main category, so no menu lists the game twice.
main=$(sed -n 's/^Categories=//p' "$prefix/share/applications/com.brightkin.Pennyfield.desktop" | tr ';' '\n' |
       grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility')
[ "$main" -eq 1 ] || { echo "the desktop entry has $main main categories"; exit 1; }
[ ! -e "$prefix/share/pennyfield/.hashes" ] || { echo "the generator's bookkeeping was installed"; exit 1; }
[ ! -e "$prefix/share/pennyfield/contact-sheet.png" ] || { echo "the contact sheet was installed"; exit 1; }
cd "$2/elsewhere"
printf 'wait 1.0\ndump menu.json\n' > tour.txt
XDG_DATA_DIRS=/nonexistent "$prefix/bin/pennyfield" --no-render --writable "$2/w" --script tour.txt --trace trace.jsonl
grep -q '"ev":"scene"' trace.jsonl || { echo "no scene was shown"; exit 1; }
grep -q '"image": "Default~ipad.png"' menu.json || { echo "the splash is not in the dump"; exit 1; }
if grep -q 'missing\|not found' trace.jsonl; then echo "pictures or sounds were missing:"; grep 'missing\|not found' trace.jsonl; exit 1; fi
"$prefix/bin/pennyfield" --version | grep -q '^pennyfield [0-9]' || { echo "no version"; exit 1; }
# No display: one clear line and a failure, not a window nobody sees.
# (The GL driver SDL tries leaves a few blocks behind that a sanitized build would report.)
if env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
     "$prefix/bin/pennyfield" --writable "$2/w" 2> nodisplay.txt; then
  echo "started a window without a display"; exit 1
fi
grep -q -- "--headless" nodisplay.txt || { echo "no hint at --headless:"; cat nodisplay.txt; exit 1; }
[ "$(wc -l < nodisplay.txt)" -eq 1 ] || { echo "more than one line:"; cat nodisplay.txt; exit 1; }
# The metainfo passes AppStream's own check where its tool is installed.
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$prefix/share/metainfo/com.brightkin.Pennyfield.metainfo.xml" >/dev/null ||
    { echo "the metainfo does not validate"; exit 1; }
fi
mv "$prefix/share/pennyfield" "$prefix/share/elsewhere"
if XDG_DATA_DIRS=/nonexistent "$prefix/bin/pennyfield" --no-render --script tour.txt 2> err.txt; then
  echo "ran without its data"; exit 1
fi
grep -q "no game data found (looked in .*share/pennyfield" err.txt || { echo "unclear error:"; cat err.txt; exit 1; }
echo "installed game ok"
