// The dress-up room: building its scene (pictures already cached), building its two scrolling
// columns (the hitch 1.5 s in, and again at every category change), and the render submit of one
// frame with both columns shown and every part worn, on the GLES2 backend (the raster waited for
// untimed). Whole frames and updates in play are BM_SteadyFrameDressup and BM_DressupUpdateMidPlay.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>

#include "DressupView.h"
#include "GameState.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The director on `renderer` with the game's assets, and the room built and dressed once so that
// every picture it can show is in the texture cache.
void setUp(std::unique_ptr<Renderer> renderer) {
    bench::gameDirector(std::move(renderer));
    Scene* warm = DressupView::scene();
    warm->retain();
    if (auto* d = dynamic_cast<DressupView*>(warm->getChildren().front())) {
        d->scroll_First_Time();
        for (int c = 1; c <= DressupView::kCategories; ++c) {
            d->fetch_button_touched_tag(d->categoryButton(c));
            for (int n = 1; n <= DressupView::kChoices; ++n) d->Scroll_Obj_Selected(d->choiceButton(n));
        }
    }
    warm->release();
    ReleasePool::instance().drain();
}

// The room running with both columns in view and something of every category worn, sparkles gone.
DressupView* runDressed() {
    Director& d = Director::instance();
    d.runWithScene(DressupView::scene());
    for (float t = 0; t < 3.0f; t += kFrame) d.mainLoop(kFrame);
    auto* view = dynamic_cast<DressupView*>(d.getRunningScene()->getChildren().front());
    for (int c = DressupView::kCategories; c >= 1; --c) {
        view->fetch_button_touched_tag(view->categoryButton(c));
        view->enableButton();
        view->Scroll_Obj_Selected(view->choiceButton(c));
    }
    for (float t = 0; t < 2.0f; t += kFrame) d.mainLoop(kFrame);
    return view;
}

void BM_DressupSceneBuild(benchmark::State& state) {
    setUp(createNullRenderer());
    bench::timeSceneBuilds(state, &DressupView::scene);
    bench::releaseDirector();
}

void BM_DressupColumnsBuild(benchmark::State& state) {
    setUp(createNullRenderer());
    for (auto _ : state) {
        state.PauseTiming();
        Scene* s = DressupView::scene();
        auto* view = dynamic_cast<DressupView*>(s->getChildren().front());
        state.ResumeTiming();
        view->scroll_First_Time();
        state.PauseTiming();
        ReleasePool::instance().drain();
        state.ResumeTiming();
    }
    bench::releaseDirector();
}

void BM_DressupRenderSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    setUp(std::move(r));
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    runDressed();
    Scene* scene = d.getRunningScene();
    bench::timeRenderSubmits(state, scene);
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

}  // namespace

BENCHMARK(BM_DressupSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DressupColumnsBuild)->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(BM_DressupRenderSubmitGLES2)->Unit(benchmark::kMicrosecond);
