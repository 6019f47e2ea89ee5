// The hen yard: building its scene (pictures and skeletons already cached), and the render submit
// of one frame of the yard at level 3, belt running with eight foods on it and the five hens
// idling, on the GLES2 backend (offscreen llvmpipe context; the raster waited for untimed). The
// yard's whole frames and updates in play are BM_SteadyFrameHen and BM_HenUpdateMidPlay.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "GameState.h"
#include "Phase4_HenView.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFoods = 8;

// The director on `renderer` with the game's assets, and the yard built once so that every
// picture and the hens' skeleton are in the caches.
void setUp(std::unique_ptr<Renderer> renderer) {
    bench::gameDirector(std::move(renderer));
    LevelNo = 3;
    bench::warmCaches(&Phase4_HenView::scene);
}

Phase4_HenView* yard() {
    Scene* s = Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<Phase4_HenView*>(s->getChildren().front()) : nullptr;
}

// Lays the foods out along the visible belt again (they ride off to the left at 400 points a second).
void spreadFoods(Phase4_HenView* y) {
    int i = 0;
    for (int tag = y->oldestFoodTag(); tag < y->newFoodTag(); ++tag)
        if (Sprite* f = y->food(tag)) f->setPositionX(80.0f + 120.0f * float(i++));
}

// The yard at level 3 in play: the belt started, eight foods on it and no more coming, a second in.
Phase4_HenView* runYard() {
    Director& d = Director::instance();
    d.runWithScene(Phase4_HenView::scene());
    d.mainLoop(kFrame);
    Phase4_HenView* y = yard();
    y->StartGame();
    y->unschedule(&Phase4_HenView::SetObject);
    for (int i = 0; i < kFoods; ++i) y->SetObject();
    spreadFoods(y);
    for (int i = 0; i < 60; ++i) d.mainLoop(kFrame);
    spreadFoods(y);
    return y;
}

void BM_HenSceneBuild(benchmark::State& state) {
    setUp(createNullRenderer());
    bench::timeSceneBuilds(state, &Phase4_HenView::scene);
    bench::releaseDirector();
}

void BM_HenRenderSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    setUp(std::move(r));
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    Phase4_HenView* y = runYard();
    bench::timeRenderSubmits(state, d.getRunningScene());
    bench::countPictureChanges(state, d.getRunningScene());
    state.counters["foods"] = y->newFoodTag() - y->oldestFoodTag();
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

}  // namespace

BENCHMARK(BM_HenSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HenRenderSubmitGLES2)->Unit(benchmark::kMicrosecond);
