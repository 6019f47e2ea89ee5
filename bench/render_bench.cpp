// Render submit of a busy screen: 1,000 sprites of 40 pictures, visited and batched into one frame,
// on the GLES2 backend (offscreen llvmpipe context) and on the null backend; and the planning of a
// partial redraw's spans over a 1920x1080 frame.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/internal/Damage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 1000, kImages = 40;

// A scene of kSprites sprites spread over the design, their pictures taken in a scattered order
// (`grouped` puts sprites of one picture next to each other, as an atlas-friendly screen would).
Scene* buildScene(Renderer& r, bool grouped) {
    auto pictures = bench::makePictures(r, kImages);
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        int pic = grouped ? i * kImages / kSprites : (i * 7) % kImages;
        Sprite* s = Sprite::createWithTexture(pictures[size_t(pic)]);
        s->setPosition(float((i * 37) % 1024), float((i * 53) % 768));
        s->setRotation(float(i % 360));
        s->setScale(0.5f + float(i % 5) * 0.25f);
        s->setOpacity(uint8_t(128 + i % 128));
        scene->addChild(s);
    }
    return scene;
}

void runSubmit(benchmark::State& state, std::unique_ptr<Renderer> renderer, bool grouped) {
    Director& d = bench::freshDirector(std::move(renderer));
    Renderer& r = d.getRenderer();
    Scene* scene = buildScene(r, grouped);
    scene->retain();
    const bool gpu = r.drawsPixels();
    for (auto _ : state) {
        r.beginFrame(1024, 768, {1024, 768}, {0, 0, 0, 1});
        scene->visit(r, VisitState{});
        r.endFrame();
        if (gpu) {
            // Rasterising is the GPU's part of the frame, not the submit: wait for it untimed.
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["quads"] = r.stats().quads;
    scene->release();
    bench::releaseDirector();
}

void BM_RenderSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    runSubmit(state, std::move(r), state.range(0) != 0);
}

void BM_RenderSubmitNull(benchmark::State& state) { runSubmit(state, createNullRenderer(), state.range(0) != 0); }

// The spans of a frame at 1920x1080 (three layers, four batches on every tile): 0 = sparkles, one
// tile in seven strewn at random; 1 = a checkerboard of changed tiles; 2 = a few blobs.
void BM_DamageSpans(benchmark::State& state) {
    using namespace engine::render_internal;
    constexpr int kW = 1920, kH = 1080, kT = DamageTracker::kTile;
    const int cols = (kW + kT - 1) / kT, rows = (kH + kT - 1) / kT;
    std::vector<bool> dirty(size_t(cols) * size_t(rows));
    std::vector<long long> weight(dirty.size(), 4LL * kT * kT);
    std::vector<int> calls(dirty.size(), 4);
    unsigned r = 7;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            r = r * 1103515245u + 12345u;
            const bool blob = (x - 12) * (x - 12) + (y - 9) * (y - 9) < 30 || (x - 45) * (x - 45) + (y - 20) * (y - 20) < 50;
            dirty[size_t(y) * size_t(cols) + size_t(x)] =
                state.range(0) == 0 ? (r >> 16) % 7 == 0 : state.range(0) == 1 ? (x + y) % 2 == 0 : blob;
        }
    size_t spans = 0;
    for (auto _ : state) {
        SpanPlan plan = planSpans(dirty, weight, calls, kW, kH);
        spans = plan.spans.size();
        benchmark::DoNotOptimize(plan.cost);
    }
    state.counters["spans"] = double(spans);
}

}  // namespace

// Argument: 0 = pictures scattered (a texture change per sprite), 1 = grouped by picture.
BENCHMARK(BM_RenderSubmitGLES2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSubmitNull)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DamageSpans)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
