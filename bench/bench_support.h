// Shared pieces of the benchmarks: a fresh director, the offscreen GLES2 renderer (or a skipped
// benchmark) and generated pictures for busy scenes.
#pragma once

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace bench {

// The director emptied and put on `renderer` with a 1024 × 768 frame and design, logging quietly.
inline engine::Director& freshDirector(std::unique_ptr<engine::Renderer> renderer) {
    engine::setLogToStderr(getenv("PF_BENCH_LOG") != nullptr);
    engine::Director& d = engine::Director::instance();
    d.restart(std::move(renderer), {1024, 768}, {1024, 768});
    return d;
}

// The director on `renderer` with the game's assets, and the game's globals as the launch leaves
// them at 1024 × 768 (every layout scales by the design size).
inline engine::Director& gameDirector(std::unique_ptr<engine::Renderer> renderer) {
    engine::Director& d = freshDirector(std::move(renderer));
    engine::FileUtils::instance().setSearchPaths({PF_ASSETS_DIR});
    resetGameGlobals();
    My_ScreenSize = {1024, 768};
    return d;
}

// One scene of `make` built and let go, so that its pictures, skeletons and particle files are cached.
inline void warmCaches(engine::Scene* (*make)()) {
    engine::Scene* warm = make();
    warm->retain();
    warm->release();
    engine::ReleasePool::instance().drain();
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

// --- a screen's three figures: building its scene, a frame's update, a frame's render submit ---

// Times building the scenes `make` returns (the pictures cached by an earlier build); each scene
// goes to the release pool untimed.
inline void timeSceneBuilds(benchmark::State& state, engine::Scene* (*make)()) {
    for (auto _ : state) {
        engine::Scene* s = make();
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        engine::ReleasePool::instance().drain();
        // Whatever the build started sounding stops with it, so no iteration leaves sounds behind.
        engine::AudioEngine::instance().stopAllEffects();
        state.ResumeTiming();
    }
}

// Times one frame's render submit of `scene` on the director's renderer, with the frame's draw
// calls and quads as counters. Rasterising is the GPU's part of the frame: waited for untimed.
inline void timeRenderSubmits(benchmark::State& state, engine::Scene* scene) {
    engine::Renderer& renderer = engine::Director::instance().getRenderer();
    for (auto _ : state) {
        renderer.beginFrame(1024, 768, {1024, 768}, {0, 0, 0, 1});
        scene->visit(renderer, engine::VisitState{});
        renderer.endFrame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["quads"] = renderer.stats().quads;
}

// Passes every call on to `inner` and counts how often the picture or the blend changes between two
// consecutive submissions (a clip or a target starts afresh). Pictures are counted as the nodes
// name them (an atlas frame is a picture of its own), so batching can do no worse than this.
class PictureChangeCounter final : public engine::Renderer {
public:
    explicit PictureChangeCounter(engine::Renderer& inner) : inner_(inner) {}
    int changes = 0;

    std::shared_ptr<engine::Texture> createTexture(const engine::Image& i, const std::string& n) override {
        return inner_.createTexture(i, n);
    }
    std::shared_ptr<engine::Texture> createPendingTexture(int w, int h, const std::string& n) override {
        return inner_.createPendingTexture(w, h, n);
    }
    bool uploadRows(engine::Texture& t, const engine::Image& i, int first, int count) override {
        return inner_.uploadRows(t, i, first, count);
    }
    std::shared_ptr<engine::Texture> createRenderTarget(int w, int h) override { return inner_.createRenderTarget(w, h); }
    void beginFrame(int w, int h, const engine::Size& d, const engine::Color4F& c) override {
        changes = 0;
        first_ = true;
        inner_.beginFrame(w, h, d, c);
    }
    void endFrame() override { inner_.endFrame(); }
    void pushTarget(engine::Texture* t, const engine::Size& p) override { first_ = true; inner_.pushTarget(t, p); }
    void popTarget() override { first_ = true; inner_.popTarget(); }
    void clear(const engine::Color4F& c) override { inner_.clear(c); }
    void drawQuads(const engine::Texture* t, const engine::Quad* q, size_t n, const engine::BlendFunc& b) override {
        note(t, b);
        inner_.drawQuads(t, q, n, b);
    }
    void drawTriangles(const engine::Texture* t, const engine::Vertex* v, size_t nv, const uint16_t* i, size_t ni,
                       const engine::BlendFunc& b) override {
        note(t, b);
        inner_.drawTriangles(t, v, nv, i, ni, b);
    }
    engine::Rect visibleArea() const override { return inner_.visibleArea(); }
    void pushClip(const engine::Rect& r) override { first_ = true; inner_.pushClip(r); }
    void popClip() override { first_ = true; inner_.popClip(); }
    void flush() override { inner_.flush(); }
    bool readPixels(engine::Image& out) override { return inner_.readPixels(out); }
    void finish() override { inner_.finish(); }
    void invalidateDeviceState() override { inner_.invalidateDeviceState(); }
    bool isTextureLost(const engine::Texture& t) const override { return inner_.isTextureLost(t); }
    bool restoreTexture(engine::Texture& t, const engine::Image& i) override { return inner_.restoreTexture(t, i); }
    engine::RenderStats stats() const override { return inner_.stats(); }
    void countCulled() override { inner_.countCulled(); }
    bool drawsPixels() const override { return inner_.drawsPixels(); }

private:
    void note(const engine::Texture* t, const engine::BlendFunc& b) {
        if (first_ || t != texture_ || b != blend_) ++changes;
        first_ = false;
        texture_ = t;
        blend_ = b;
    }
    engine::Renderer& inner_;
    bool first_ = true;
    const engine::Texture* texture_ = nullptr;
    engine::BlendFunc blend_;
};

// The picture changes of one frame of `scene` in drawing order, as the counter "picture_changes".
inline void countPictureChanges(benchmark::State& state, engine::Scene* scene) {
    PictureChangeCounter counter(engine::Director::instance().getRenderer());
    counter.beginFrame(1024, 768, {1024, 768}, {0, 0, 0, 1});
    scene->visit(counter, engine::VisitState{});
    counter.endFrame();
    glFinish();
    state.counters["picture_changes"] = counter.changes;
}

}  // namespace bench
