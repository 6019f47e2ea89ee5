// The crop harvest: building its scene (pictures already cached), and one frame's render submit of
// the first field with all 31 stalks standing (clouds, trees, the wobbling scythe, the hand hint,
// the sky's sparkles) on the GLES2 backend (the raster waited for untimed), with the draw calls it
// takes beside the number of picture changes in drawing order (the fewest calls batching can give).
// Whole frames and updates mid-cut are BM_SteadyFrameHarvest and BM_HarvestUpdateMidPlay.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "GameState.h"
#include "Harvest_Crop_View.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The director on `renderer` with the game's assets, the harvest built once so that every picture
// and particle file is in the caches.
void setUp(std::unique_ptr<Renderer> renderer) {
    bench::gameDirector(std::move(renderer));
    bench::warmCaches(&Harvest_Crop_View::scene);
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
    bench::timeSceneBuilds(state, &Harvest_Crop_View::scene);
    bench::releaseDirector();
}

void BM_HarvestRenderSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    setUp(std::move(r));
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    runHarvest(4.0f);
    bench::timeRenderSubmits(state, d.getRunningScene());
    bench::countPictureChanges(state, d.getRunningScene());
    countContent(state);
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

}  // namespace

BENCHMARK(BM_HarvestSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarvestRenderSubmitGLES2)->Unit(benchmark::kMicrosecond);
