// The tractor drive at level 3 with the sky, the birds and ten objects on the road: building its
// scene (pictures, skeletons and particle files already cached), and one frame's render submit on
// the GLES2 backend (offscreen llvmpipe context; the raster waited for untimed), with the picture
// changes in drawing order, which no batching can go below. Whole frames and updates of the drive
// in play are BM_SteadyFrameTractor and BM_TractorUpdateMidPlay.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>

#include "GameState.h"
#include "Phase5_TractorView.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kObjects = 10;

void setUp(std::unique_ptr<Renderer> renderer) {
    bench::gameDirector(std::move(renderer));
    LevelNo = 3;
    bench::warmCaches(&Phase5_TractorView::scene);
}

Phase5_TractorView* view() {
    Scene* s = Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<Phase5_TractorView*>(s->getChildren().front()) : nullptr;
}

// Spreads the objects over the road, above and below the tractor's hit box, so that the frame
// scans all ten but none is taken (the drive never ends while the benchmark runs).
void spreadObjects(Phase5_TractorView* v) {
    int i = 0;
    for (int t = v->oldestObjectTag(); t < v->nextTag(); ++t, ++i)
        if (Node* o = v->getChildByTag(t)) o->setPosition(80.0f + 110.0f * float(i), i % 2 ? 110.0f : 400.0f);
}

// The drive running at level 3, a few seconds in, with ten objects on the road.
Phase5_TractorView* runDrive() {
    Director& d = Director::instance();
    d.runWithScene(Phase5_TractorView::scene());
    d.mainLoop(kFrame);
    Phase5_TractorView* v = view();
    v->StartGame();
    for (float t = 0; t < 4.0f; t += kFrame) d.mainLoop(kFrame);
    // Ten objects and no more: the road keeps them in sight, none reaches the hit box.
    v->unschedule(&Phase5_TractorView::GenerateObject);
    while (v->nextTag() - v->oldestObjectTag() < kObjects) v->GenerateObject();
    spreadObjects(v);
    d.mainLoop(kFrame);
    return v;
}

// Forwards to a renderer and counts the runs of one picture and one blend in drawing order.
class CountingRenderer : public Renderer {
public:
    explicit CountingRenderer(std::unique_ptr<Renderer> inner) : inner_(std::move(inner)) {}
    uint32_t pictureChanges = 0;

    std::shared_ptr<Texture> createTexture(const Image& image, const std::string& name) override {
        return inner_->createTexture(image, name);
    }
    std::shared_ptr<Texture> createPendingTexture(int w, int h, const std::string& name) override {
        return inner_->createPendingTexture(w, h, name);
    }
    bool uploadRows(Texture& texture, const Image& image, int firstRow, int rowCount) override {
        return inner_->uploadRows(texture, image, firstRow, rowCount);
    }
    std::shared_ptr<Texture> createRenderTarget(int w, int h) override { return inner_->createRenderTarget(w, h); }
    void beginFrame(int w, int h, const Size& design, const Color4F& clear) override {
        pictureChanges = 0;
        last_ = nullptr;
        started_ = false;
        inner_->beginFrame(w, h, design, clear);
    }
    void endFrame() override { inner_->endFrame(); }
    void pushTarget(Texture* target, const Size& projection) override { inner_->pushTarget(target, projection); }
    void popTarget() override { inner_->popTarget(); }
    void clear(const Color4F& color) override { inner_->clear(color); }
    void drawQuads(const Texture* texture, const Quad* quads, size_t count, const BlendFunc& blend) override {
        note(texture, blend, count);
        inner_->drawQuads(texture, quads, count, blend);
    }
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, const BlendFunc& blend) override {
        note(texture, blend, indexCount);
        inner_->drawTriangles(texture, vertices, vertexCount, indices, indexCount, blend);
    }
    Rect visibleArea() const override { return inner_->visibleArea(); }
    void pushClip(const Rect& rect) override { inner_->pushClip(rect); }
    void popClip() override { inner_->popClip(); }
    void flush() override { inner_->flush(); }
    void finish() override { inner_->finish(); }
    bool readPixels(Image& out) override { return inner_->readPixels(out); }
    void invalidateDeviceState() override { inner_->invalidateDeviceState(); }
    bool isTextureLost(const Texture& texture) const override { return inner_->isTextureLost(texture); }
    bool restoreTexture(Texture& texture, const Image& image) override { return inner_->restoreTexture(texture, image); }
    RenderStats stats() const override { return inner_->stats(); }
    void countCulled() override { inner_->countCulled(); }
    bool drawsPixels() const override { return inner_->drawsPixels(); }

private:
    void note(const Texture* texture, const BlendFunc& blend, size_t count) {
        if (count == 0) return;
        if (!started_ || texture != last_ || blend.src != blend_.src || blend.dst != blend_.dst) ++pictureChanges;
        started_ = true;
        last_ = texture;
        blend_ = blend;
    }
    std::unique_ptr<Renderer> inner_;
    const Texture* last_ = nullptr;
    BlendFunc blend_;
    bool started_ = false;
};

void BM_TractorSceneBuild(benchmark::State& state) {
    setUp(createNullRenderer());
    bench::timeSceneBuilds(state, &Phase5_TractorView::scene);
    bench::releaseDirector();
}

void BM_TractorRenderSubmitGLES2(benchmark::State& state) {
    auto gles = bench::offscreenGLES2(state);
    if (!gles) return;
    auto counting = std::make_unique<CountingRenderer>(std::move(gles));
    CountingRenderer* counter = counting.get();
    setUp(std::move(counting));
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    runDrive();
    Scene* scene = d.getRunningScene();
    bench::timeRenderSubmits(state, scene);
    state.counters["picture_changes"] = counter->pictureChanges;
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

}  // namespace

BENCHMARK(BM_TractorSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TractorRenderSubmitGLES2)->Unit(benchmark::kMicrosecond);
