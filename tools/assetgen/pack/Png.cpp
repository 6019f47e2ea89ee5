/*
 * Moves premultiplied RGBA8 pixels between PNG files, Pixels and cairo surfaces. The writer tags
 * each file with a text chunk, and the reader multiplies colour by alpha only when that tag is
 * absent, so nothing is multiplied twice. The public functions open the file and own the row
 * pointers, while writeRows and readRows do the libpng work and report failure as false.
 * loadPngSurface builds on readPremultipliedPng, and pixelsOf does the opposite channel shuffle.
 */
#include "pack/Png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace assetgen {

namespace {

constexpr const char* kPremultipliedKey = "premultiplied";  // the engine's Image::kPremultipliedKey

// Closes the handle on every return path. f is null when the open failed, so callers test it
// first. Do not copy one: both copies would close the same handle.
struct File {
    std::FILE* f = nullptr;
    explicit File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (f) std::fclose(f);
    }
};

// Rows and image live in the caller's frame, so a longjmp out of libpng leaves them intact.
bool writeRows(std::FILE* f, const Pixels& p, std::vector<png_const_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng errors jump back to here. png and info are set before this point and not changed
    // after it, so both are still valid for the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    // Quick to write and quick to unfilter at load; transparent runs still pack small.
    png_set_compression_level(png, 3);
    png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>(kPremultipliedKey);
    text.text = const_cast<char*>("yes");
    // Must come before png_write_info, which puts the chunk ahead of the pixels. readRows looks
    // for it right after png_read_info, which stops at the image data.
    png_set_text(png, info, &text, 1);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y) rows[size_t(y)] = p.at(0, y);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readRows(std::FILE* f, Pixels& out, bool& premultiplied, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    premultiplied = false;
    png_textp text = nullptr;
    int n = 0;
    if (png_get_text(png, info, &text, &n) > 0)
        for (int i = 0; i < n; ++i)
            if (std::strcmp(text[i].key, kPremultipliedKey) == 0 && text[i].text && std::strcmp(text[i].text, "yes") == 0)
                premultiplied = true;
    // These steps bring palette, grey, 16-bit and alpha-less files to four bytes a pixel: 8-bit
    // grey 90 becomes 90, 90, 90, 255. png_read_update_info must follow them, or the row size
    // checked below would be the file's own.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    // libpng writes whole rows through the pointers, so any other row size would not fit the
    // buffer.
    if (png_get_rowbytes(png, info) != size_t(out.width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out.rgba.assign(size_t(out.width) * out.height * 4, 0);
    rows.resize(size_t(out.height));
    for (int y = 0; y < out.height; ++y) rows[size_t(y)] = out.at(0, y);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool writePremultipliedPng(const std::string& path, const Pixels& pixels) {
    File f(path, "wb");
    // The clamp keeps a negative height from turning into a huge size before the check below
    // rejects it.
    std::vector<png_const_bytep> rows(size_t(std::max(0, pixels.height)));
    if (!f.f || pixels.width <= 0 || pixels.height <= 0 || !writeRows(f.f, pixels, rows)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

Pixels pixelsOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Pixels p;
    p.width = cairo_image_surface_get_width(surface);
    p.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    p.rgba.resize(size_t(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y) {
        // Rows are stepped by stride, which may be larger than width * 4. Shifting whole words
        // works in either byte order: 0x80402010 gives 40, 20, 10, 80 in hex.
        const auto* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = src[x];  // native-endian ARGB, premultiplied
            uint8_t* q = p.at(x, y);
            q[0] = uint8_t(v >> 16), q[1] = uint8_t(v >> 8), q[2] = uint8_t(v), q[3] = uint8_t(v >> 24);
        }
    }
    return p;
}

bool readPremultipliedPng(const std::string& path, Pixels& out) {
    File f(path, "rb");
    if (!f.f) return false;
    bool premultiplied = false;
    std::vector<png_bytep> rows;
    if (!readRows(f.f, out, premultiplied, rows)) return false;
    if (!premultiplied)
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            unsigned a = out.rgba[i + 3];
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
            // leaves colour unchanged and alpha 0 makes it 0.
            for (int c = 0; c < 3; ++c) out.rgba[i + c] = uint8_t((out.rgba[i + c] * a + 127) / 255);
        }
    return true;
}

cairo_surface_t* loadPngSurface(const std::string& path) {
    Pixels p;
    // Failure returns a surface in an error state, not null, so callers test its status.
    if (!readPremultipliedPng(path, p)) return cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* q = p.at(x, y);
            dst[x] = (uint32_t(q[3]) << 24) | (uint32_t(q[0]) << 16) | (uint32_t(q[1]) << 8) | q[2];
        }
    }
    // Cairo must be told that its memory was written directly.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace assetgen
