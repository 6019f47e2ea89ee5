#include "engine/render/Image.h"

// The browser build has no libpng: stb_image reads the pictures there, stb_image_write writes them.
#ifdef PENNYFIELD_IMAGE_STB
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#else
#include <png.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

// A size of zero or less gives an empty image. Otherwise all bytes are 0, which is transparent
// black and the same in both alpha forms.
Image::Image(int w, int h) {
    if (w <= 0 || h <= 0) return;
    width_ = w;
    height_ = h;
    pixels_.assign(size_t(w) * size_t(h) * 4, 0);
}

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
bool hasPngSignature(const std::string& bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

#ifdef PENNYFIELD_IMAGE_STB
uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// Whether the PNG carries the tEXt chunk "premultiplied" = "yes" (stb_image reads no text chunks).
bool premultipliedChunk(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 8;
    const std::string_view want("premultiplied\0yes", 17);
    while (bytes.size() - at >= 12) {
        uint32_t len = be32(p + at);
        if (len > bytes.size() - at - 12) return false;
        std::string_view type(bytes.data() + at + 4, 4);
        if (type == "IDAT" || type == "IEND") return false;  // the generator writes its text first
        if (type == "tEXt" && std::string_view(bytes.data() + at + 8, len) == want) return true;
        at += 12 + size_t(len);
    }
    return false;
}

bool decodePng(const std::string& bytes, Image& img, bool& premultiplied, std::string& error) {
    int w = 0, h = 0, n = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    if (bytes.size() > size_t(INT32_MAX) || !stbi_info_from_memory(data, int(bytes.size()), &w, &h, &n)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "corrupt PNG data";
        return false;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        error = "unsupported size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &n, 4);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "corrupt PNG data";
        return false;
    }
    img = Image(w, h);
    std::memcpy(img.data(), pixels, size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    premultiplied = premultipliedChunk(bytes);
    return true;
}

bool encodePng(const uint8_t* pixels, int w, int h, int channels, std::string& out, std::string& error) {
    int len = 0;
    unsigned char* png = stbi_write_png_to_mem(pixels, w * channels, w, h, channels, &len);
    if (!png) {
        error = "out of memory";
        return false;
    }
    out.assign(reinterpret_cast<const char*>(png), size_t(len));
    STBIW_FREE(png);
    return true;
}
#else
constexpr png_uint_32 kMaxPngSide = 16384;
constexpr png_alloc_size_t kMaxPngChunkBytes = 1u << 20;  // our pictures' chunks are a few bytes
constexpr png_uint_32 kMaxPngAncillaryChunks = 256;

// The PNG's bytes as libpng reads them; reading past the end is an error like any corrupt data.
struct PngBytes {
    const std::string* bytes;
    size_t at = 0;
};

// Reads a PNG with libpng straight into the image's own buffer as RGBA8 (one copy of the pixels).
// `rows` belongs to the caller so that nothing this frame changes after setjmp outlives a longjmp.
bool decodePng(PngBytes& source, Image& img, std::vector<png_bytep>& rows, bool& premultiplied, std::string& error) {
    // libpng only warns of a chunk longer than its limit and then allocates what the length field
    // says anyway: every allocation it makes for a file goes through this cap instead.
    auto cappedMalloc = [](png_structp, png_alloc_size_t size) -> png_voidp {
        return size <= kMaxPngChunkBytes ? std::malloc(size) : nullptr;
    };
    auto plainFree = [](png_structp, png_voidp p) { std::free(p); };
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, nullptr, cappedMalloc,
                                               plainFree);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (error.empty()) error = "corrupt PNG data";
        return false;
    }
    png_set_error_fn(png, &error, [](png_structp p, png_const_charp msg) {
        *static_cast<std::string*>(png_get_error_ptr(p)) = msg;
        png_longjmp(p, 1);
    }, [](png_structp, png_const_charp) {});
    // What a file may make libpng allocate: no picture larger than a texture can be, no chunk
    // (text, colour profile) beyond a megabyte whatever its length field says, and a bounded
    // number of ancillary chunks.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, kMaxPngAncillaryChunks);
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
        auto* src = static_cast<PngBytes*>(png_get_io_ptr(p));
        if (src->bytes->size() - src->at < n) png_error(p, "the file ends early");
        std::memcpy(out, src->bytes->data() + src->at, n);
        src->at += n;
    });
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "unsupported size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    premultiplied = false;
    png_textp text = nullptr;
    int texts = 0;
    if (png_get_text(png, info, &text, &texts) > 0)
        for (int i = 0; i < texts; ++i)
            if (std::strcmp(text[i].key, Image::kPremultipliedKey) == 0 && text[i].text &&
                std::strcmp(text[i].text, "yes") == 0)
                premultiplied = true;
    // Whatever is stored, it arrives as 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "unsupported pixel format";
        return false;
    }
    img = Image(int(w), int(h));
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = img.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Encodes 8-bit RGB or RGBA rows (top first) into PNG bytes in memory.
bool encodePng(const uint8_t* pixels, int w, int h, int channels, std::string& out, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(h));  // made before setjmp, so a longjmp cannot skip its end
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error.empty()) error = "cannot encode the PNG";
        return false;
    }
    png_set_error_fn(png, &error, [](png_structp p, png_const_charp msg) {
        *static_cast<std::string*>(png_get_error_ptr(p)) = msg;
        png_longjmp(p, 1);
    }, [](png_structp, png_const_charp) {});
    png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
    }, [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Pictures are written while a child waits (a shared picture, a screenshot): the fastest
    // deflate and one filter: larger files, written about three times as fast.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    for (int y = 0; y < h; ++y) rows[size_t(y)] = const_cast<png_bytep>(pixels + size_t(y) * size_t(w) * size_t(channels));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

#endif

}  // namespace

Image Image::decode(const std::string& path, std::string& error) {
    error.clear();
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        error = "cannot open the file";
        return {};
    }
    if (!hasPngSignature(*bytes)) {
        error = "not a PNG file";
        return {};
    }
    Image img;
    bool premultiplied = false;
#ifdef PENNYFIELD_IMAGE_STB
    if (!decodePng(*bytes, img, premultiplied, error)) return {};
#else
    std::vector<png_bytep> rows;
    PngBytes source{&*bytes};
    if (!decodePng(source, img, rows, premultiplied, error)) return {};
#endif
    img.premultiplied_ = premultiplied;
    return img;
}

Image Image::load(const std::string& path) {
    std::string error;
    Image img = decode(path, error);
    if (!img.isValid()) logFormat("image: cannot load '%s': %s", path.c_str(), error.c_str());
    return img;
}

bool Image::readPngSize(const std::string& path, int& width, int& height) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
    std::optional<std::string> bytes = readFilePrefix(path, 24);
    if (!bytes || bytes->size() < 24) return false;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes->data());
    if (!hasPngSignature(*bytes) || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; };
    uint32_t w = be32(head + 16), h = be32(head + 20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool Image::savePNG(const std::string& path, bool withAlpha) const {
    if (!isValid()) {
        logFormat("image: nothing to save to '%s' (empty image)", path.c_str());
        return false;
    }
    // Keep the stored pixels as they are; a premultiplied picture is written straight so viewers show it right.
    std::vector<uint8_t> out;
    const int channels = withAlpha ? 4 : 3;
    out.resize(size_t(width_) * height_ * channels);
    const size_t count = size_t(width_) * height_;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &pixels_[i * 4];
        uint8_t* q = &out[i * channels];
        uint8_t a = p[3];
        if (withAlpha && premultiplied_ && a != 0 && a != 255) {
            for (int c = 0; c < 3; ++c) q[c] = uint8_t(std::min(255, (p[c] * 255 + a / 2) / a));
        } else {
            // Without alpha, premultiplied colour is the picture composited over black.
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
        }
        if (withAlpha) q[3] = a;
    }
    std::string png, error;
    if (!encodePng(out.data(), width_, height_, channels, png, error)) {
        logFormat("image: cannot save '%s': %s", path.c_str(), error.c_str());
        return false;
    }
    // Whole or not at all: a full disk or a kill leaves no part of a picture under the name.
    if (int err = writeFileWhole(path, png, true)) {
        logFormat("image: cannot save '%s': %s", path.c_str(), std::strerror(err));
        return false;
    }
    return true;
}

// Does nothing on a second call, which would otherwise darken the colours again. Rounds to
// nearest: 200 at alpha 128 gives (200 * 128 + 127) / 255 = 100.
void Image::premultiply() {
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        for (int c = 0; c < 3; ++c) pixels_[i + c] = uint8_t((pixels_[i + c] * a + 127) / 255);
    }
    premultiplied_ = true;
}

// Not an exact reverse: the 100 that premultiply makes of 200 at alpha 128 comes back as (100 *
// 255 + 64) / 128 = 199. Fully transparent pixels keep their stored colour, as there is nothing to
// divide by.
void Image::unpremultiply() {
    if (!premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) pixels_[i + c] = uint8_t(std::min(255u, (pixels_[i + c] * 255 + a / 2) / a));
    }
    premultiplied_ = false;
}

void Image::flipVertical() {
    const size_t row = size_t(width_) * 4;
    std::vector<uint8_t> tmp(row);
    // Stops at half the height, or the rows would be swapped back. With 5 rows, 0 and 4 change
    // places, then 1 and 3, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = pixels_.data() + row * y;
        uint8_t* b = pixels_.data() + row * (height_ - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// Packs the stored bytes as 0xRRGGBBAA, so opaque red is 0xff0000ff. Outside the picture it
// returns 0, which looks the same as a transparent black pixel.
uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Stores the values unchanged, so in a premultiplied image the caller has to pass premultiplied
// colour. Positions outside the picture are ignored.
void Image::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

}  // namespace engine
