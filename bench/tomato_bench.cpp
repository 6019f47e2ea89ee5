// The tomato garden: building its scene (pictures already cached), and the render submit of one
// frame of its growing stage with every leaf shown (75 leaves growing and wiggling, the clock
// ticking, the first tomatoes popping out) on the GLES2 backend (the raster waited for untimed),
// with its draw calls beside the number of picture changes in drawing order. Whole frames and
// updates of the growing, reached by planting and watering, are BM_SteadyFrameTomato and
// BM_TomatoUpdateMidPlay.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>

#include <string>

#include "GameState.h"
#include "TomatoView.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The busiest part of the growing: every leaf shown, growing and wiggling, and the first tomatoes
// coming, from 3 s after the field turned into plants.
constexpr float kGrowingFrom = 3.0f;

void setUp(std::unique_ptr<Renderer> renderer) {
    bench::gameDirector(std::move(renderer));
    bench::warmCaches(&TomatoView::scene);
}

TomatoView* shownGarden() {
    Scene* s = Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<TomatoView*>(s->getChildren().front()) : nullptr;
}

// A fresh garden, planted and watered, `seconds` into its growing stage.
TomatoView* growingGarden(float seconds) {
    Director& d = Director::instance();
    if (d.getRunningScene())
        d.replaceScene(TomatoView::scene());
    else
        d.runWithScene(TomatoView::scene());
    d.mainLoop(kFrame);
    TomatoView* garden = shownGarden();
    if (!garden) return nullptr;
    garden->Start_Third_Step();
    for (float t = 0; t < seconds; t += kFrame) d.mainLoop(kFrame);
    return garden;
}

// Pictures (atlas pages) that change from one drawn node to the next, in drawing order: the
// fewest draw calls a batching renderer can make for the frame.
int pictureChanges(Node* root) {
    int changes = 0;
    std::string last;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!n->isVisible()) return;
        const auto& kids = n->sortedChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(kids[i]);
        std::string key;
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->getTexture() && s->getDisplayedOpacity() > 0)
            key = "s" + std::to_string(reinterpret_cast<uintptr_t>(s->getTexture()->page()));
        else if (auto* p = dynamic_cast<ParticleSystem*>(n); p && p->getParticleCount() > 0)
            key = "p" + p->getFileName();
        if (!key.empty() && key != last) {
            ++changes;
            last = key;
        }
        for (; i < kids.size(); ++i) walk(kids[i]);
    };
    walk(root);
    return changes;
}

void BM_TomatoSceneBuild(benchmark::State& state) {
    setUp(createNullRenderer());
    bench::timeSceneBuilds(state, &TomatoView::scene);
    bench::releaseDirector();
}

void BM_TomatoGrowingRenderSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return;
    setUp(std::move(r));
    Director& d = Director::instance();
    d.setDrawingEnabled(false);
    growingGarden(kGrowingFrom + 1.0f);
    Scene* scene = d.getRunningScene();
    bench::timeRenderSubmits(state, scene);
    state.counters["picture_changes"] = pictureChanges(scene);
    d.setDrawingEnabled(true);
    bench::releaseDirector();
}

}  // namespace

BENCHMARK(BM_TomatoSceneBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TomatoGrowingRenderSubmitGLES2)->Unit(benchmark::kMicrosecond);
