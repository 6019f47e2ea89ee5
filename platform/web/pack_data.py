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
import struct
import sys

LATER_FONTS = {"fonts/DroidSansFallbackFull.ttf", "fonts/NanumGothic.ttf"}
LEFT_OUT = {"contact-sheet.png"}  # the generator's overview for people, never read by the game


def without_tool_tables(font):
    """The font without the TSI0..TSI5 tables a hinting tool left in it (its own source, never
    read to draw): the browsers' font checker refuses a font whose TSI3 is empty. Other fonts,
    and anything that does not read as a TrueType table directory, are returned as they are."""
    if len(font) < 12:
        return font
    version, count = struct.unpack(">IH", font[:6])
    if version not in (0x00010000, 0x4F54544F) or len(font) < 12 + 16 * count:
        return font
    tables = [struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i]) for i in range(count)]
    if any(off + length > len(font) for _, _, off, length in tables):
        return font
    kept = [t for t in tables if not t[0].startswith(b"TSI")]
    if len(kept) == len(tables):
        return font
    n = len(kept)
    entry = 1 << (n.bit_length() - 1)
    head = struct.pack(">IHHHH", version, n, entry * 16, entry.bit_length() - 1, n * 16 - entry * 16)
    body, directory = b"", b""
    at = 12 + 16 * n
    for tag, checksum, off, length in sorted(kept):
        data = font[off:off + length]
        directory += struct.pack(">4sIII", tag, checksum, at + len(body), length)
        body += data + b"\0" * (-len(data) % 4)
    return head + directory + body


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
                if rel.endswith(".ttf"):
                    blob = without_tool_tables(blob)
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
