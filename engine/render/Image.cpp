#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

Image::Image(int w, int h) {
    if (w <= 0 || h <= 0) return;
    width_ = w;
    height_ = h;
    pixels_.assign(size_t(w) * size_t(h) * 4, 0);
}

Image Image::load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logFormat("image: cannot load '%s': %s", path.c_str(), IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        logFormat("image: cannot decode '%s': %s", path.c_str(), SDL_GetError());
        if (rgba) SDL_FreeSurface(rgba);
        return {};
    }
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = size_t(img.width_) * 4;
    for (int y = 0; y < img.height_; ++y) std::memcpy(img.pixels_.data() + row * y, src + size_t(rgba->pitch) * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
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
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), width_, height_, channels * 8, width_ * channels,
                                                           withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!surf) {
        logFormat("image: cannot save '%s': %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surf, path.c_str());
    SDL_FreeSurface(surf);
    if (rc != 0) {
        logFormat("image: cannot save '%s': %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void Image::premultiply() {
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        for (int c = 0; c < 3; ++c) pixels_[i + c] = uint8_t((pixels_[i + c] * a + 127) / 255);
    }
    premultiplied_ = true;
}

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
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = pixels_.data() + row * y;
        uint8_t* b = pixels_.data() + row * (height_ - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Image::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

}  // namespace engine
