// Shared pieces of the benchmarks: a fresh director, the offscreen GLES2 renderer (or a skipped
// benchmark) and generated pictures for busy scenes.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Types.h"

namespace bench {

// The director emptied and put on `renderer` with a 1024 × 768 frame and design, logging quietly.
inline engine::Director& freshDirector(std::unique_ptr<engine::Renderer> renderer) {
    engine::setLogToStderr(false);
    engine::Director& d = engine::Director::instance();
    d.restart(std::move(renderer), {1024, 768}, {1024, 768});
    return d;
}

// The director emptied and left on the null renderer, so the next benchmark starts clean.
inline void releaseDirector() {
    engine::Director::instance().restart(nullptr, {1024, 768}, {1024, 768});
}

// A GLES2 renderer on the shared offscreen context; null (and the benchmark skipped) when none.
inline std::unique_ptr<engine::Renderer> offscreenGLES2(benchmark::State& state) {
    if (!engine::GLContext::sharedOffscreen()) {
        state.SkipWithError("no offscreen GLES2 context");
        return nullptr;
    }
    auto r = engine::createGLES2Renderer();
    if (!r) state.SkipWithError("GLES2 renderer did not build");
    return r;
}

// `count` distinct pictures of slightly different sizes, made by the renderer.
inline std::vector<std::shared_ptr<engine::Texture>> makePictures(engine::Renderer& r, int count) {
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    for (int i = 0; i < count; ++i) {
        engine::Image img(48 + i, 40 + i);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, uint8_t(i * 6), uint8_t(x * 4), uint8_t(y * 4), 210);
        pictures.push_back(r.createTexture(img, "picture " + std::to_string(i)));
    }
    return pictures;
}

}  // namespace bench

namespace bench {

// A renderer that hands everything to another one and counts how often the picture (or the blend)
// changes between two consecutive submissions, and how often the texture page does (pictures of one
// atlas page share it): the second is the fewest draw calls a frame can be made in.
class ImageChangeCounter : public engine::Renderer {
public:
    explicit ImageChangeCounter(std::unique_ptr<engine::Renderer> inner) : inner_(std::move(inner)) {}
    // Changes counted in the last frame.
    uint32_t imageChanges() const { return lastChanges_; }
    uint32_t pageChanges() const { return lastPageChanges_; }
    engine::Renderer& inner() { return *inner_; }

    std::shared_ptr<engine::Texture> createTexture(const engine::Image& image, const std::string& name) override {
        return inner_->createTexture(image, name);
    }
    std::shared_ptr<engine::Texture> createPendingTexture(int w, int h, const std::string& name) override {
        return inner_->createPendingTexture(w, h, name);
    }
    bool uploadRows(engine::Texture& t, const engine::Image& image, int firstRow, int rowCount) override {
        return inner_->uploadRows(t, image, firstRow, rowCount);
    }
    std::shared_ptr<engine::Texture> createRenderTarget(int w, int h) override { return inner_->createRenderTarget(w, h); }
    void beginFrame(int w, int h, const engine::Size& design, const engine::Color4F& clear) override {
        changes_ = pageChanges_ = 0;
        first_ = true;
        inner_->beginFrame(w, h, design, clear);
    }
    void setFrameOrigin(int x, int y) override { inner_->setFrameOrigin(x, y); }
    void endFrame() override {
        inner_->endFrame();
        lastChanges_ = changes_;
        lastPageChanges_ = pageChanges_;
    }
    void pushTarget(engine::Texture* target, const engine::Size& projection) override {
        first_ = true;
        inner_->pushTarget(target, projection);
    }
    void popTarget() override {
        first_ = true;
        inner_->popTarget();
    }
    void clear(const engine::Color4F& color) override { inner_->clear(color); }
    void drawQuads(const engine::Texture* texture, const engine::Quad* quads, size_t count,
                   const engine::BlendFunc& blend) override {
        note(texture, blend);
        inner_->drawQuads(texture, quads, count, blend);
    }
    void drawTriangles(const engine::Texture* texture, const engine::Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, const engine::BlendFunc& blend) override {
        note(texture, blend);
        inner_->drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
    }
    engine::Rect visibleArea() const override { return inner_->visibleArea(); }
    void pushClip(const engine::Rect& rect) override {
        first_ = true;
        inner_->pushClip(rect);
    }
    void popClip() override {
        first_ = true;
        inner_->popClip();
    }
    void flush() override { inner_->flush(); }
    bool readPixels(engine::Image& out) override { return inner_->readPixels(out); }
    void finish() override { inner_->finish(); }
    void invalidateDeviceState() override { inner_->invalidateDeviceState(); }
    bool isTextureLost(const engine::Texture& t) const override { return inner_->isTextureLost(t); }
    bool restoreTexture(engine::Texture& t, const engine::Image& image) override { return inner_->restoreTexture(t, image); }
    engine::RenderStats stats() const override { return inner_->stats(); }
    void countCulled() override { inner_->countCulled(); }
    bool drawsPixels() const override { return inner_->drawsPixels(); }

private:
    void note(const engine::Texture* texture, const engine::BlendFunc& blend) {
        const engine::Texture* page = texture ? texture->page() : nullptr;
        if (first_ || texture != texture_ || blend != blend_) ++changes_;
        if (first_ || page != page_ || blend != blend_) ++pageChanges_;
        first_ = false;
        texture_ = texture;
        page_ = page;
        blend_ = blend;
    }
    std::unique_ptr<engine::Renderer> inner_;
    const engine::Texture* texture_ = nullptr;
    const engine::Texture* page_ = nullptr;
    engine::BlendFunc blend_{};
    bool first_ = true;
    uint32_t changes_ = 0, lastChanges_ = 0, pageChanges_ = 0, lastPageChanges_ = 0;
};

}  // namespace bench
