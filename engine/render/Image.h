// A decoded RGBA8 picture in memory: loading PNG files, saving PNG with or without alpha.
// Rows run top to bottom. A failed load returns an empty image and logs one line naming the file.
// PNGs that the asset generator wrote premultiplied carry a text chunk saying so (kPremultipliedKey);
// they load straight into the buffer the upload takes, with no pass over the pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    Image(int w, int h);  // transparent black

    // The text chunk key (value "yes") of a PNG whose colour is already multiplied by its alpha.
    static constexpr const char* kPremultipliedKey = "premultiplied";

    // Loads a PNG (through the file layer: a folder or a mounted reader). Empty image and one log
    // line on failure.
    static Image load(const std::string& path);
    // Like load, without logging: on failure the image is empty and `error` says why (for threads
    // that must not log).
    static Image decode(const std::string& path, std::string& error);
    // The pixel size of a PNG from its header, without decoding. False when it is not a readable PNG.
    static bool readPngSize(const std::string& path, int& width, int& height);
    // Writes a PNG; withAlpha false writes RGB (alpha dropped: premultiplied pixels then show as over
    // black). Premultiplied pixels are written straight with alpha. False and one log line on failure.
    bool savePNG(const std::string& path, bool withAlpha) const;

    bool isValid() const { return width_ > 0 && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool premultiplied() const { return premultiplied_; }
    // Marks the pixels as already premultiplied (framebuffer read-backs) without touching them.
    void setPremultiplied(bool on) { premultiplied_ = on; }
    // Multiplies colour by alpha in place (once).
    void premultiply();
    // Divides colour by alpha in place (once); used before saving a framebuffer read-back.
    void unpremultiply();
    // Mirrors rows (framebuffers read bottom row first).
    void flipVertical();

    uint8_t* data() { return pixels_.data(); }
    const uint8_t* data() const { return pixels_.data(); }
    // RGBA of one pixel as 0xRRGGBBAA, (0,0) top left. Out of range reads as all zero.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

private:
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
