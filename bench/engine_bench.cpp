// One frame of a busy screen: 1,000 sprites from 40 pictures with 1,000 running actions and 200
// timers. Update (input, timers, actions) and render submit, on the null and the GLES2 renderer.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Sprite i takes its picture, place, duration and kind of action from i alone, so every run on
// either renderer gets the same load.
constexpr int kSprites = 1000, kImages = 40, kTimers = 200;

struct Busy {
    Scene* scene = nullptr;
    int ticks = 0;
};

// Sprites in groups of one picture (as a screen built from one background, then its props, is),
// each with a looping action; 200 of them also run a timer.
Busy build(Renderer& r) {
    auto pictures = bench::makePictures(r, kImages);
    Busy b;
    b.scene = Scene::create();
    // This reference belongs to the caller: runFrame gives it back once its counters are read.
    b.scene->retain();
    for (int i = 0; i < kSprites; ++i) {
        // Integer division gives each picture a run of 25 neighbours: sprites 0 to 24 take picture
        // 0, 25 to 49 picture 1, and sprite 999 picture 39.
        Sprite* s = Sprite::createWithTexture(pictures[size_t(i * kImages / kSprites)]);
        s->setPosition(float((i * 37) % 1024), float((i * 53) % 768));
        b.scene->addChild(s);
        // Seven durations from 0.5 to 2 s, so the actions don't all wrap round in the same frame.
        float d = 0.5f + float(i % 7) * 0.25f;
        switch (i % 3) {
            case 0:
                // The second move undoes the first, so a sprite stays near its place however many
                // iterations run.
                s->runAction(RepeatForever::create(
                    Sequence::create({MoveBy::create(d, {30, 10}), MoveBy::create(d, {-30, -10})})));
                break;
            case 1: s->runAction(RepeatForever::create(RotateBy::create(d, 90))); break;
            default:
                s->runAction(RepeatForever::create(Sequence::create(
                    {EaseSineInOut::create(ScaleTo::create(d, 1.2f)), EaseSineInOut::create(ScaleTo::create(d, 1.0f))})));
        }
        if (i < kTimers) {
            auto* busy = &b;
            s->schedule([busy](float) { ++busy->ticks; }, "tick", 0.05f * float(1 + i % 10));
        }
    }
    return b;
}

// With the director's own drawing off, mainLoop is timed as the update, and the submit is added by
// an explicit drawScene unless updateOnly is set.
void runFrame(benchmark::State& state, std::unique_ptr<Renderer> renderer, bool updateOnly) {
    Director& d = bench::freshDirector(std::move(renderer));
    Busy b = build(d.getRenderer());
    d.runWithScene(b.scene);
    d.setDrawingEnabled(false);
    // One frame runs before timing starts, which keeps the new scene's first frame out of the
    // figures.
    d.mainLoop(1.0f / 60);
    // The null renderer has no GL work to wait for, so glFinish is kept to a renderer that draws
    // pixels.
    const bool gpu = d.getRenderer().drawsPixels();
    for (auto _ : state) {
        d.mainLoop(1.0f / 60);
        if (!updateOnly) {
            d.drawScene();
            if (gpu) {
                // Waiting here, off the clock, also stops one frame's unfinished GPU work from
                // slowing the next timed submit.
                state.PauseTiming();
                glFinish();
                state.ResumeTiming();
            }
        }
    }
    // The counters must be read before releaseDirector, which empties the director and replaces
    // its renderer.
    state.counters["actions"] = double(d.getActionManager().actionCount());
    state.counters["timers"] = double(d.getScheduler().timerCount());
    state.counters["draw_calls"] = d.getRenderer().stats().drawCalls;
    b.scene->release();
    bench::releaseDirector();
}

void BM_FrameUpdate(benchmark::State& state) { runFrame(state, createNullRenderer(), true); }
void BM_FrameUpdateAndSubmitNull(benchmark::State& state) { runFrame(state, createNullRenderer(), false); }
void BM_FrameUpdateAndSubmitGLES2(benchmark::State& state) {
    auto r = bench::offscreenGLES2(state);
    // offscreenGLES2 has already marked the benchmark as skipped when it returns null.
    if (!r) return;
    runFrame(state, std::move(r), false);
}

}  // namespace

BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdateAndSubmitNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdateAndSubmitGLES2)->Unit(benchmark::kMicrosecond);
