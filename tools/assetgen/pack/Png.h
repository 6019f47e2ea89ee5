// PNG files as the game loads them fastest: colour already multiplied by alpha (marked by a
// "premultiplied" text chunk), so the engine uploads the decoded rows as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace assetgen {

// An RGBA8 picture with premultiplied colour, rows top to bottom.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* at(int x, int y) { return rgba.data() + (size_t(y) * width + x) * 4; }
    const uint8_t* at(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }
};

// Writes premultiplied RGBA8 pixels with the marker chunk. False (and a message) on failure.
bool writePremultipliedPng(const std::string& path, const Pixels& pixels);
// The pixels of a cairo ARGB32 surface (premultiplied already) as RGBA8.
Pixels pixelsOf(cairo_surface_t* surface);
// Reads any PNG as premultiplied RGBA8 (straight ones are multiplied on the way). False on failure.
bool readPremultipliedPng(const std::string& path, Pixels& out);
// A cairo surface of a PNG, right whether the file is premultiplied or straight. Check its status.
cairo_surface_t* loadPngSurface(const std::string& path);

}  // namespace assetgen
