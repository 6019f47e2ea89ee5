// Screen switches on the GLES2 backend, as the game's hosts run them (pictures decoded on the loader
// thread, uploaded within the frame budget): the cold build of each of the ten screens with no
// picture cached (argument 0: no skeleton parsed either; 1: skeletons parsed) and its first frame,
// rasterised (the benchmark's time), with the main thread's CPU time for both, the worst
// main-thread frame until every picture is up,
// and a frame of the round fade beside a frame of the scene it reveals, both held still (the
// sheep's frames in play are BM_SteadyFrameSheep, bench/play_bench.cpp).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <functional>

#include <time.h>

#include "DressupView.h"
#include "GameState.h"
#include "Harvest_Crop_View.h"
#include "HelloWorld.h"
#include "MEMORY_GAME.h"
#include "Phase4_HenView.h"
#include "Phase5_TractorView.h"
#include "Phase6_HourseView.h"
#include "SHEEP_VIEW.h"
#include "TomatoView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionRadial.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonData.h"
#include "level_screen.h"

using namespace engine;

namespace {

using clk = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double msSince(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }

// CPU time of the calling (main) thread.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

bool setUp(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    if (!r) return false;
    Director& d = bench::gameDirector(std::move(r));
    d.getTextureCache().setBackgroundLoading(true);
    FirstStart = 1;  // no opening slide
    return true;
}

void tearDown() {
    AudioEngine::instance().stopAllEffects();
    Director::instance().getTextureCache().setBackgroundLoading(false);
    bench::releaseDirector();
}

// One frame as the host runs it: the frame step with drawing; the rasteriser's wait is not the main
// thread's work, so it is done apart.
double timedFrame() {
    auto t0 = clk::now();
    Director::instance().mainLoop(kFrame);
    double ms = msSince(t0);
    glFinish();
    return ms;
}

void coldSwitch(benchmark::State& state, const std::function<Scene*()>& make) {
    if (!setUp(state)) return;
    Director& d = Director::instance();
    TextureCache& cache = d.getTextureCache();
    double build = 0, first = 0, worst = 0, loaded = 0, cpu = 0;
    for (auto _ : state) {
        // Nothing cached: an empty scene runs, every picture and skeleton is forgotten.
        d.replaceScene(Scene::create());
        d.mainLoop(kFrame);
        AudioEngine::instance().stopAllEffects();
        cache.removeAll();
        // Argument 1 keeps the parsed skeletons, as a visit after the main menu finds most of them.
        if (state.range(0) == 0) SkeletonData::clearCache();
        glFinish();

        auto t0 = clk::now();
        const double c0 = threadCpuMs();
        Scene* s = make();
        double b = msSince(t0);
        d.replaceScene(s);
        // The first frame as the screen shows it: drawn, rasterised.
        auto t1 = clk::now();
        d.mainLoop(kFrame);
        glFinish();
        double f = msSince(t1);
        cpu += threadCpuMs() - c0;
        state.SetIterationTime((b + f) / 1000.0);
        build += b;
        first += f;
        // Then the frames while its pictures arrive.
        double w = 0;
        for (int i = 0; i < 600 && cache.loadingCount() > 0; ++i) w = std::max(w, timedFrame());
        worst = std::max(worst, w);
        loaded += msSince(t0);
        // Each iteration leaves nothing sounding behind it.
        AudioEngine::instance().stopAllEffects();
    }
    double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["build_ms"] = build / n;
    state.counters["first_frame_ms"] = first / n;
    state.counters["main_cpu_ms"] = cpu / n;
    state.counters["worst_loading_frame_ms"] = worst;
    state.counters["all_pictures_up_ms"] = loaded / n;
    state.counters["texture_mb"] = double(cache.bytes()) / (1 << 20);
    tearDown();
}

void BM_ColdSwitchMainMenu(benchmark::State& state) { coldSwitch(state, [] { return HelloWorld::scene(); }); }
void BM_ColdSwitchMap(benchmark::State& state) { coldSwitch(state, [] { return level_screen::scene(); }); }
void BM_ColdSwitchSheep(benchmark::State& state) { coldSwitch(state, [] { return SHEEP_VIEW::scene(); }); }
void BM_ColdSwitchMemory(benchmark::State& state) { coldSwitch(state, [] { return MEMORY_GAME::scene(); }); }
void BM_ColdSwitchHen(benchmark::State& state) { coldSwitch(state, [] { return Phase4_HenView::scene(); }); }
void BM_ColdSwitchTractor(benchmark::State& state) { coldSwitch(state, [] { return Phase5_TractorView::scene(); }); }
void BM_ColdSwitchHorse(benchmark::State& state) { coldSwitch(state, [] { return Phase6_HourseView::scene(); }); }
void BM_ColdSwitchDressup(benchmark::State& state) { coldSwitch(state, [] { return DressupView::scene(); }); }
void BM_ColdSwitchHarvest(benchmark::State& state) { coldSwitch(state, [] { return Harvest_Crop_View::scene(); }); }
void BM_ColdSwitchTomato(benchmark::State& state) { coldSwitch(state, [] { return TomatoView::scene(); }); }

// The sheep running a few seconds, everything loaded; then whole frames (update, submit and raster)
// with the director paused, so that the fade (or the sheep alone) stands still at one point.
void sheepFrames(benchmark::State& state, bool fading) {
    if (!setUp(state)) return;
    Director& d = Director::instance();
    d.runWithScene(fading ? level_screen::scene() : SHEEP_VIEW::scene());
    // Every frame before the timed ones is rasterised in full, so none of them is waited for later.
    for (int i = 0; i < 120; ++i) {
        d.mainLoop(kFrame);
        glFinish();
    }
    // A 2 s fade, held (timers and actions paused) at a quarter, half and three quarters of its sweep.
    const float at = fading ? float(state.range(0)) / 100.0f : 0;
    if (fading) d.replaceScene(TransitionRadial::create(2.0f, SHEEP_VIEW::scene()));
    d.mainLoop(kFrame);
    d.getTextureCache().finishLoading();
    for (float t = kFrame; t < at * 2.0f; t += kFrame) {
        d.mainLoop(kFrame);
        glFinish();
    }
    d.pause();
    d.mainLoop(kFrame);
    glFinish();
    for (auto _ : state) {
        d.mainLoop(kFrame);
        glFinish();
    }
    state.counters["draw_calls"] = d.getRenderer().stats().drawCalls;
    state.counters["quads"] = d.getRenderer().stats().quads;
    d.resume();
    tearDown();
}

void BM_RadialFadeFrameIntoSheep(benchmark::State& state) { sheepFrames(state, true); }
void BM_HeldFrameSheep(benchmark::State& state) { sheepFrames(state, false); }

}  // namespace

BENCHMARK(BM_ColdSwitchMainMenu)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchMap)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchSheep)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchMemory)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchHen)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchTractor)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchHorse)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchDressup)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchHarvest)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdSwitchTomato)->Arg(0)->Arg(1)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadialFadeFrameIntoSheep)->Arg(25)->Arg(50)->Arg(75)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeldFrameSheep)->UseRealTime()->Unit(benchmark::kMillisecond);
