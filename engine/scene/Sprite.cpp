/*
 * Keeps a texture, the part of it to show and the flips, and turns them into one coloured quad
 * when drawn. The texture setters all meet in setTextureRect(), which makes the content size
 * follow the shown part, except when a file fails to load and everything is emptied. draw() builds
 * the quad, skips it when it lies outside the visible area, and otherwise passes it to the
 * renderer.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"
#include "engine/render/Renderer.h"

namespace engine {

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* s = makeAutoreleased<Sprite>();
    s->setTexture(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = makeAutoreleased<Sprite>();
    // Set by hand because the texture overloads of setTexture() leave the file name alone. If the
    // file fails to load, the sprite still takes the size of the rectangle but draws nothing.
    s->file_ = file;
    s->setTexture(stage().textures->addImage(file), rect);
    return s;
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto* s = makeAutoreleased<Sprite>();
    s->setTexture(std::move(texture));
    return s;
}

Sprite* Sprite::createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect) {
    auto* s = makeAutoreleased<Sprite>();
    s->setTexture(std::move(texture), rect);
    return s;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    auto tex = stage().textures->addImage(file);
    if (tex) {
        Rect r{0, 0, float(tex->width()), float(tex->height())};
        setTexture(std::move(tex), r);
    } else {
        // Missing picture: nothing to draw; the cache already logged the name.
        texture_.reset();
        // Clears the old rectangle and size too, so the node does not keep the previous picture's
        // extent.
        rect_ = {};
        setContentSize({});
    }
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    Rect r;
    if (texture) r = {0, 0, float(texture->width()), float(texture->height())};
    setTexture(std::move(texture), r);
}

void Sprite::setTexture(std::shared_ptr<Texture> texture, const Rect& rect) {
    texture_ = std::move(texture);
    setTextureRect(rect);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

// Corners come from the content size and texture coordinates from the rectangle. For a 100 × 50
// texture and a rectangle at (20, 10) sized 40 × 20, u runs from 0.2 to 0.6, the bottom edge has v
// 0.6 and the top edge 0.2.
Quad Sprite::makeQuad(const Affine& world) const {
    Quad q;
    const Size& s = getContentSize();
    Vec2 p[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({0, s.height}),
                 world.apply({s.width, s.height})};
    float tw = texture_ ? float(texture_->width()) : 1.f, th = texture_ ? float(texture_->height()) : 1.f;
    // Texture coordinates: v grows downward in the image.
    float u0 = rect_.getMinX() / tw, u1 = rect_.getMaxX() / tw;
    float v0 = rect_.getMaxY() / th, v1 = rect_.getMinY() / th;  // v0 = bottom edge, v1 = top edge
    // Flipping swaps texture coordinates, not corners, so the sprite stays in place.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    // The colour is multiplied by the opacity to suit the default premultiplied blend. Red 200 at
    // opacity 128 gives 25600 / 255, cut down to 100.
    uint8_t a = getDisplayedOpacity();
    const Color3B& c = getDisplayedColor();
    uint8_t r = uint8_t(unsigned(c.r) * a / 255), g = uint8_t(unsigned(c.g) * a / 255),
            b = uint8_t(unsigned(c.b) * a / 255);
    auto set = [&](Vertex& v, const Vec2& pos, float u, float vv) {
        v.x = pos.x;
        v.y = pos.y;
        v.u = u;
        v.v = vv;
        v.r = r;
        v.g = g;
        v.b = b;
        v.a = a;
    };
    set(q.bl, p[0], u0, v0);
    set(q.br, p[1], u1, v0);
    set(q.tl, p[2], u0, v1);
    set(q.tr, p[3], u1, v1);
    return q;
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_ || getDisplayedOpacity() == 0) return;
    Quad q = makeQuad(world);
    // Wholly outside what the target shows: nothing of it would reach a pixel.
    Rect view = renderer.visibleArea();
    // The world transform may rotate the quad, so any corner can be the extreme one. The box
    // around all four is compared with the view, and a box that just touches the edge is still
    // drawn.
    float x0 = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), x1 = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
    float y0 = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}), y1 = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
    if (x1 < view.getMinX() || x0 > view.getMaxX() || y1 < view.getMinY() || y0 > view.getMaxY()) {
        renderer.countCulled();
        return;
    }
    renderer.drawQuads(texture_.get(), &q, 1, blend_);
}

}  // namespace engine
