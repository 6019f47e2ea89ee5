#!/usr/bin/env python3
"""Packs the game's data (build/assets) into the bundles the page fetches: "first" holds what the
game needs before its first frame and on every screen (every picture, skeleton, particle, string
table and sound, the Latin, Arabic and Devanagari fonts); then, fetched in the background, one
bundle per voice pack and one for the large Chinese, Japanese and Korean fonts. Each bundle is
the files' bytes one after another; manifest.json lists the bundles in fetch order with each
file's place. Also copies the game's icon as the page's favicon."""
import json
import os
import shutil
import sys

LATER_FONTS = {"fonts/DroidSansFallbackFull.ttf", "fonts/NanumGothic.ttf"}
LEFT_OUT = {"contact-sheet.png"}  # the generator's overview for people, never read by the game


def bundle_of(rel):
    if rel in LEFT_OUT or rel.endswith(".copyright"):
        return None
    parts = rel.split("/")
    if parts[0] == "voices" and len(parts) > 2:
        return "voices-" + parts[1]
    if rel in LATER_FONTS:
        return "fonts-cjk"
    return "first"


def main(assets, out):
    files = {}
    for root, _, names in os.walk(assets):
        for name in sorted(names):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, assets).replace(os.sep, "/")
            b = bundle_of(rel)
            if b:
                files.setdefault(b, []).append(rel)
    order = ["first", "fonts-cjk"] + sorted(k for k in files if k.startswith("voices-"))
    data = os.path.join(out, "data")
    os.makedirs(data, exist_ok=True)
    manifest = {"bundles": []}
    for name in order:
        if name not in files:
            continue
        entries, offset = [], 0
        with open(os.path.join(data, name + ".data"), "wb") as f:
            for rel in sorted(files[name]):
                with open(os.path.join(assets, rel), "rb") as src:
                    blob = src.read()
                f.write(blob)
                entries.append({"path": rel, "offset": offset, "size": len(blob)})
                offset += len(blob)
        manifest["bundles"].append({"name": name, "url": "data/" + name + ".data", "bytes": offset, "files": entries})
    with open(os.path.join(out, "manifest.json"), "w") as f:
        json.dump(manifest, f, separators=(",", ":"))
    shutil.copyfile(os.path.join(assets, "pennyfield-icon-48.png"), os.path.join(out, "favicon.png"))
    first = manifest["bundles"][0]["bytes"]
    print(f"web: data in {len(manifest['bundles'])} bundles, {first / 1e6:.1f} MB before the first frame")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
