// The horse wash: building its scene (pictures and skeletons already cached), and the render submit
// of one frame in the drying stage with the blower held, its air blowing and all 49 foam heaps and
// droplets showing, on the GLES2 backend (offscreen llvmpipe context; the raster waited for
// untimed). Whole frames and updates of the wash in play are BM_SteadyFrameHorse and
// BM_HorseUpdateMidPlay.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>

#include "GameState.h"
#include "Phase6_HourseView.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using View = Phase6_HourseView;

void setUp(std::unique_ptr<Renderer> renderer) {
    bench::gameDirector(std::move(renderer));
    bench::warmCaches(&View::scene);
}

void run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) Director::instance().mainLoop(kFrame);
}

void touch(TouchPhase phase, Vec2 p) {
    Director::instance().queueDesignTouches(phase, {{1, p.x, p.y}});
    Director::instance().mainLoop(kFrame);
}

View* horseView() {
    for (Node* n : Director::instance().getRunningScene()->getChildren())
        if (auto* v = dynamic_cast<View*>(n)) return v;
    return nullptr;
}

// Rubs the waiting tool over the body, row by row, until its stage is over.
void washStage(View* v) {
    touch(TouchPhase::Began, View::toolRest());
    const int stage = v->stage();
    for (int pass = 0; pass < 4 && v->stage() == stage; ++pass)
        for (int n = 0; n < View::kSpots && v->stage() == stage; ++n) {
            // Fingers that put the sponge, the shower's water and the blower's air over the spot.
            const Vec2 grip[] = {{20, 70}, {230, 72}, {210, 130}};
            touch(TouchPhase::Moved, v->spotOnScreen(n) - grip[stage]);
        }
    touch(TouchPhase::Ended, View::toolRest());
    run(2.2f);
}

// The wash in its drying stage, the blower in hand over the horse, every foam heap and droplet shown.
View* dryingScene() {
    Director& d = Director::instance();
    d.runWithScene(View::scene());
    run(2.2f);
    View* v = horseView();
    washStage(v);
    washStage(v);
    touch(TouchPhase::Began, View::toolRest());
    touch(TouchPhase::Moved, {300, 500});
    for (int n = 0; n < View::kSpots; ++n) {
        v->foam(n)->stopAllActions();
        v->foam(n)->setScale(1);
        v->foam(n)->setOpacity(255);
        v->droplet(n)->setVisible(true);
    }
    run(0.5f);
    return v;
}

void BM_HorseSceneBuild(benchmark::State& state) {
    setUp(createNullRenderer());
    bench::timeSceneBuilds(state, &View::scene);
    bench::releaseDirector();
}

void BM_HorseDryingRenderSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    setUp(std::move(r));
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    View* v = dryingScene();
    Scene* scene = d.getRunningScene();
    bench::timeRenderSubmits(state, scene);
    state.counters["stage"] = v->stage();
    state.counters["tool"] = v->toolInHandNow();
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

}  // namespace

BENCHMARK(BM_HorseSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HorseDryingRenderSubmitGLES2)->Unit(benchmark::kMicrosecond);
