// A picture that a renderer can draw: its pixel size and the backend's handle.
// Shared by sprites through std::shared_ptr; the texture cache drops the ones nobody holds.
// A texture may be a frame: a named picture inside an atlas page, drawn from the page's pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/AlphaCells.h"

namespace engine {

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    // Backend handle (GL texture name); 0 for the null renderer and for frames (their page has it).
    uint32_t handle() const { return handle_; }
    // True when this texture can be drawn into (a render texture's target).
    bool isRenderTarget() const { return renderTarget_; }
    // The file it was loaded from, or a description ("render target 256x256").
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Bytes of texture memory this texture holds (frames hold none: their page does).
    virtual size_t bytes() const { return size_t(width_) * size_t(height_) * 4; }

    // Whether its pixels are there to draw: false while a picture is still on its way from the
    // loader, and for one whose file turned out to be unreadable (it then draws nothing).
    bool isReady() const { return page() == this ? ready_ : page()->isReady(); }
    void setReady(bool ready) { ready_ = ready; }

    // True when every pixel of it is known to be opaque (the asset generator listed it and its
    // pixels were checked): the renderer may draw it without blending.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // Where its pixels are clear, solid or between, by cells (null: not known, drawn as a whole).
    // A page's cells serve its frames.
    void setAlphaCells(std::shared_ptr<const AlphaCells> cells) { cells_ = std::move(cells); }
    // The cells this texture is drawn by: its page's, when they fit the page's pixels (null otherwise).
    const AlphaCells* pageCells() const {
        const Texture* p = page();
        const AlphaCells* c = p->cells_.get();
        return c && c->width == p->width() && c->height == p->height() ? c : nullptr;
    }

    // The texture whose pixels are drawn: the atlas page of a frame, this texture otherwise.
    virtual const Texture* page() const { return this; }
    // Where this texture's (0..1) coordinates land on its page: u' = u0 + u·du, v' = v0 + v·dv.
    struct UVMap {
        float u0 = 0, v0 = 0, du = 1, dv = 1;
    };
    virtual UVMap uvMap() const { return {}; }

protected:
    Texture(int w, int h, uint32_t handle, bool target) : width_(w), height_(h), handle_(handle), renderTarget_(target) {}
    int width_ = 0, height_ = 0;
    uint32_t handle_ = 0;
    bool renderTarget_ = false;
    bool ready_ = true;
    bool opaque_ = false;
    std::shared_ptr<const AlphaCells> cells_;
    std::string name_;
};

// A named picture on an atlas page: its size is the picture's, its pixels the page's rectangle
// `rect` (page pixels, origin top left). Holds the page alive.
class TextureFrame final : public Texture {
public:
    TextureFrame(std::shared_ptr<Texture> page, const Rect& rect, std::string name)
        : Texture(int(rect.size.width), int(rect.size.height), 0, false), page_(std::move(page)), rect_(rect) {
        name_ = std::move(name);
    }
    size_t bytes() const override { return 0; }
    const Texture* page() const override { return page_.get(); }
    const std::shared_ptr<Texture>& pageTexture() const { return page_; }
    // The rectangle on the page, in page pixels.
    const Rect& rectOnPage() const { return rect_; }
    UVMap uvMap() const override {
        float pw = float(std::max(1, page_->width())), ph = float(std::max(1, page_->height()));
        return {rect_.getMinX() / pw, rect_.getMinY() / ph, rect_.size.width / pw, rect_.size.height / ph};
    }

private:
    std::shared_ptr<Texture> page_;
    Rect rect_;
};

}  // namespace engine
