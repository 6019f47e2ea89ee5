// The crop harvest: building its scene (pictures already cached), one frame's update of the first
// field with all 31 stalks standing (clouds, trees, the wobbling scythe, the hand hint, the sky's
// sparkles), and one frame's render submit on the GLES2 backend, with the draw calls it takes beside
// the number of picture changes in drawing order (the fewest calls batching can give).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>

#include "GameState.h"
#include "Harvest_Crop_View.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/action/ActionManager.h"
#include "engine/io/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Passes every call on to `inner` and counts how often the picture or blend changes between two
// consecutive submissions, and the clips and targets that break a batch.
class ChangeCounter final : public Renderer {
public:
    explicit ChangeCounter(Renderer& inner) : inner_(inner) {}
    int changes = 0;

    std::shared_ptr<Texture> createTexture(const Image& i, const std::string& n) override { return inner_.createTexture(i, n); }
    std::shared_ptr<Texture> createRenderTarget(int w, int h) override { return inner_.createRenderTarget(w, h); }
    void beginFrame(int w, int h, const Size& d, const Color4F& c) override {
        changes = 0;
        first_ = true;
        inner_.beginFrame(w, h, d, c);
    }
    void endFrame() override { inner_.endFrame(); }
    void pushTarget(Texture* t, const Size& p) override { breakBatch(); inner_.pushTarget(t, p); }
    void popTarget() override { breakBatch(); inner_.popTarget(); }
    void clear(const Color4F& c) override { inner_.clear(c); }
    void drawQuads(const Texture* t, const Quad* q, size_t n, const BlendFunc& b) override {
        note(t, b);
        inner_.drawQuads(t, q, n, b);
    }
    void drawTriangles(const Texture* t, const Vertex* v, size_t nv, const uint16_t* i, size_t ni, const BlendFunc& b) override {
        note(t, b);
        inner_.drawTriangles(t, v, nv, i, ni, b);
    }
    void pushClip(const Rect& r) override { breakBatch(); inner_.pushClip(r); }
    void popClip() override { breakBatch(); inner_.popClip(); }
    void flush() override { inner_.flush(); }
    bool readPixels(Image& out) override { return inner_.readPixels(out); }
    void invalidateDeviceState() override { inner_.invalidateDeviceState(); }
    RenderStats stats() const override { return inner_.stats(); }
    bool drawsPixels() const override { return inner_.drawsPixels(); }

private:
    void note(const Texture* t, const BlendFunc& b) {
        if (first_ || t != texture_ || b != blend_) ++changes;
        first_ = false;
        texture_ = t;
        blend_ = b;
    }
    void breakBatch() { first_ = true; }
    Renderer& inner_;
    bool first_ = true;
    const Texture* texture_ = nullptr;
    BlendFunc blend_;
};

// The director on `renderer` with the game's assets, the harvest built once so that every picture
// and particle file is in the caches.
void setUp(std::unique_ptr<Renderer> renderer) {
    bench::freshDirector(std::move(renderer));
    FileUtils::instance().setSearchPaths({PF_ASSETS_DIR});
    resetGameGlobals();
    Scene* warm = Harvest_Crop_View::scene();
    warm->retain();
    warm->release();
    ReleasePool::instance().drain();
}

// The harvest running, a few seconds in: clouds on their way, trees swaying, the scythe wobbling.
void runHarvest(float seconds) {
    Director& d = Director::instance();
    d.runWithScene(Harvest_Crop_View::scene());
    for (float t = 0; t < seconds; t += kFrame) d.mainLoop(kFrame);
}

Harvest_Crop_View* harvest() {
    return dynamic_cast<Harvest_Crop_View*>(Director::instance().getRunningScene()->getChildren().front());
}

// What the field holds, as counters beside the timings: standing stalks, running actions, live particles.
void countContent(benchmark::State& state) {
    Harvest_Crop_View* h = harvest();
    if (!h) return;
    state.counters["stalks"] = h->standingStalks(1);
    int particles = 0;
    for (Node* n : h->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(n)) particles += int(p->getParticleCount());
    state.counters["particles"] = particles;
    state.counters["actions"] = int(Director::instance().getActionManager().actionCount());
}

void BM_HarvestSceneBuild(benchmark::State& state) {
    setUp(createNullRenderer());
    for (auto _ : state) {
        Scene* s = Harvest_Crop_View::scene();
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        ReleasePool::instance().drain();
        state.ResumeTiming();
    }
    bench::releaseDirector();
}

void BM_HarvestUpdate(benchmark::State& state) {
    setUp(createNullRenderer());
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    runHarvest(4.0f);
    for (auto _ : state) d.mainLoop(kFrame);
    countContent(state);
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

void BM_HarvestRenderSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    setUp(std::move(r));
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    runHarvest(4.0f);
    Renderer& renderer = d.getRenderer();
    Scene* scene = d.getRunningScene();
    for (auto _ : state) {
        renderer.beginFrame(1024, 768, {1024, 768}, {0, 0, 0, 1});
        scene->visit(renderer, VisitState{});
        renderer.endFrame();
        // Rasterising is the GPU's part of the frame, not the submit: wait for it untimed.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["quads"] = renderer.stats().quads;
    ChangeCounter counter(renderer);
    counter.beginFrame(1024, 768, {1024, 768}, {0, 0, 0, 1});
    scene->visit(counter, VisitState{});
    counter.endFrame();
    glFinish();
    state.counters["picture_changes"] = counter.changes;
    countContent(state);
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

}  // namespace

BENCHMARK(BM_HarvestSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarvestUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HarvestRenderSubmitGLES2)->Unit(benchmark::kMicrosecond);
