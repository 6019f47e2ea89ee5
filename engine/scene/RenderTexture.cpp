#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    rt->width_ = std::max(0, width);
    rt->height_ = std::max(0, height);
    Renderer& r = *stage().renderer;
    rt->texture_ = r.createRenderTarget(rt->width_, rt->height_);
    rt->owner_ = &r;
    // Framebuffer pictures are stored bottom row first, so the sprite shows them flipped.
    rt->sprite_ = rt->texture_ ? Sprite::createWithTexture(rt->texture_) : Sprite::create();
    rt->sprite_->setFlippedY(true);
    rt->addChild(rt->sprite_);
    rt->autorelease();
    return rt;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (drawingWith_) logFormat("render texture: destroyed between begin() and end()");
}

Renderer* RenderTexture::activeRenderer() {
    Renderer& r = *stage().renderer;
    if (owner_ != &r) {
        // The backend changed: the old picture belongs to the old one. (A target the backend could not
        // make is not asked for again, so a bad size logs once, not every frame.)
        texture_ = width_ > 0 && height_ > 0 ? r.createRenderTarget(width_, height_) : nullptr;
        owner_ = &r;
        if (texture_) sprite_->setTexture(texture_);
        sprite_->setFlippedY(true);
    }
    return texture_ ? &r : nullptr;
}

void RenderTexture::begin() {
    if (drawingWith_) {
        logFormat("render texture: begin() while already drawing; ignored");
        return;
    }
    Renderer* r = activeRenderer();
    if (!r) return;
    r->pushTarget(texture_.get(), Size(float(width_), float(height_)));
    drawingWith_ = r;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (drawingWith_) drawingWith_->clear(Color4F(r * a, g * a, b * a, a));
}

void RenderTexture::end() {
    if (!drawingWith_) return;
    drawingWith_->popTarget();
    drawingWith_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    bool wrap = !drawingWith_;
    if (wrap) begin();
    if (drawingWith_) drawingWith_->clear(Color4F(r * a, g * a, b * a, a));
    if (wrap) end();
}

namespace {
// Drawn outside the frame, a subtree shows only pictures that are there: the ones still loading
// are brought in now.
void loadPicturesOf(Node* node, TextureCache& cache) {
    if (const Texture* t = node->drawnTexture(); t && !t->isReady()) cache.makeReady(t);
    for (Node* child : node->getChildren()) loadPicturesOf(child, cache);
}
}  // namespace

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    loadPicturesOf(node, *stage().textures);
    bool wrap = !drawingWith_;
    if (wrap) begin();
    if (drawingWith_) node->visit(*drawingWith_, VisitState{});
    if (wrap) end();
}

Image RenderTexture::newImage() {
    Image img;
    bool wrap = !drawingWith_;
    if (wrap) begin();
    if (drawingWith_ && !drawingWith_->readPixels(img)) img = Image();
    if (wrap) end();
    return img;
}

bool RenderTexture::saveToFile(const std::string& fullPath, bool withAlpha) {
    Image img = newImage();
    if (!img.isValid()) return false;  // no pixels to save (the null backend)
    return img.savePNG(fullPath, withAlpha);
}

}  // namespace engine
