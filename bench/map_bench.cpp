// The farm map, the busiest screen: building its scene (pictures and skeletons already cached), and
// one frame's render submit of its sixteen characters, nine particle systems and fountain on the
// GLES2 backend (offscreen llvmpipe context; the raster waited for untimed). Whole frames and
// updates of the map being dragged are BM_SteadyFrameMap and BM_MapUpdateMidPlay.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "GameState.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "level_screen.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The director on `renderer` with the game's assets, and the map already built once so that every
// picture, skeleton and particle file is in the caches.
void setUp(std::unique_ptr<Renderer> renderer) {
    bench::gameDirector(std::move(renderer));
    FirstStart = 1;  // no opening slide
    bench::warmCaches(&level_screen::scene);
}

// The map running, a few seconds in, so that every cycle and burst is under way.
void runMap(float seconds) {
    Director& d = Director::instance();
    d.runWithScene(level_screen::scene());
    for (float t = 0; t < seconds; t += kFrame) d.mainLoop(kFrame);
}

// What the map holds, as counters beside the timings: loaded skeletons and live particles.
void countContent(benchmark::State& state) {
    auto* map = dynamic_cast<level_screen*>(Director::instance().getRunningScene()->getChildren().front());
    int skeletons = 0, particles = 0;
    for (Node* n : map->mapLayer->getChildren()) {
        if (auto* sk = dynamic_cast<SkeletonAnimation*>(n)) skeletons += sk->isValid();
        if (auto* p = dynamic_cast<ParticleSystem*>(n)) particles += int(p->getParticleCount());
    }
    state.counters["skeletons"] = skeletons;
    state.counters["particles"] = particles;
}

void BM_MapSceneBuild(benchmark::State& state) {
    setUp(createNullRenderer());
    bench::timeSceneBuilds(state, &level_screen::scene);
    bench::releaseDirector();
}

void BM_MapRenderSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    setUp(std::move(r));
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    runMap(4.0f);
    bench::timeRenderSubmits(state, d.getRunningScene());
    countContent(state);
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

}  // namespace

BENCHMARK(BM_MapSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapRenderSubmitGLES2)->Unit(benchmark::kMicrosecond);
