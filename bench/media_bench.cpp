// Skeletons and particles per frame: 16 animated skeletons of 20 bones and 12 slots plus 10 particle
// systems of 100 particles, updated (target: under 0.5 ms) and drawn through the null renderer.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <string>

#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"

using namespace engine;

namespace {

// The twelve slots need no more than twelve bones, so b12 to b19 carry no picture and add only
// transform work.
constexpr int kBones = 20, kSlots = 12, kSkeletons = 16, kSystems = 10;

// A chain-and-branch rig: every bone rotates and moves on a curve, every slot blinks its colour.
std::shared_ptr<const SkeletonData> benchRig() {
    // One 256 by 256 page with a 16-pixel square per slot in its top row: region r11 starts at x
    // 176 and ends at 192, inside the page.
    std::string atlasText = "bench.png\nsize: 256,256\n";
    for (int i = 0; i < kSlots; ++i)
        atlasText += "r" + std::to_string(i) + "\n  xy: " + std::to_string(i * 16) + ", 0\n  size: 16, 16\n";
    Atlas atlas = Atlas::parse(atlasText, "bench.atlas");

    // The root is written here without a parent, so each bone the loop appends can begin with a
    // comma.
    std::string bones = R"({"name": "b0"})", slots, attachments, boneAnims, slotAnims;
    for (int i = 1; i < kBones; ++i) {
        // The parent's index is below the bone's own, so a parent is listed before its children:
        // b9 hangs from b8, b10 from b0 and b19 from b9.
        int parent = i < 10 ? i - 1 : i - 10;  // a spine of ten and limbs hanging off it
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(parent) +
                 R"(", "x": 12, "y": 3, "rotation": )" + std::to_string(i * 7) + R"(, "scaleX": 1.05})";
    }
    for (int i = 0; i < kSlots; ++i) {
        std::string n = std::to_string(i);
        // Separators go in front of all entries but the first, since JSON allows no trailing
        // comma.
        if (i) slots += ", ", attachments += ", ", slotAnims += ", ";
        slots += R"({"name": "s)" + n + R"(", "bone": "b)" + std::to_string(i % kBones) + R"(", "attachment": "a)" + n + R"("})";
        attachments += R"("s)" + n + R"(": {"a)" + n + R"(": {"region": "r)" + n + R"("}})";
        // The last key repeats the first colour at 1.4 s, where the bone curves end too, so the
        // looped animation restarts without a jump.
        slotAnims += R"("s)" + n + R"(": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 0.7, "color": "ff8080c0"}, {"time": 1.4, "color": "ffffffff"}]})";
    }
    for (int i = 0; i < kBones; ++i) {
        if (i) boneAnims += ", ";
        boneAnims += R"("b)" + std::to_string(i) + R"(": {"rotate": [{"time": 0, "angle": 0, "curve": [0.25, 0.1, 0.25, 1]},
            {"time": 0.5, "angle": 20}, {"time": 1, "angle": -10}, {"time": 1.4, "angle": 0}],
            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.7, "x": 3, "y": 2}, {"time": 1.4, "x": 0, "y": 0}]})";
    }
    // The four closing braces end the slot timelines, "idle", "animations" and the root object, in
    // that order.
    std::string json = R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "attachments": {)" + attachments +
                       R"(}, "animations": {"idle": {"bones": {)" + boneAnims + R"(}, "slots": {)" + slotAnims + "}}}}";
    std::string error;
    auto data = SkeletonData::parse(json, "bench.json", atlas, 0.5f, error);
    // A rig that fails to parse is logged with the parser's message, and the caller gets null.
    if (!data) logLine("bench: " + error);
    return data;
}

// Emission balances lifetime: 100 particles a second, each living 1 s, hold the system at its cap
// of 100.
ParticleConfig benchParticles() {
    ParticleConfig c;
    c.maxParticles = 100;
    c.life = 1;
    c.emissionRate = 100;
    c.angle = 90;
    c.angleVar = 30;
    c.speed = 80;
    c.speedVar = 20;
    c.gravity = {0, -60};
    c.radialAccel = 5;
    c.tangentialAccel = 3;
    c.startSize = 12;
    c.endSize = 4;
    c.endSpin = 180;
    return c;
}

// The scene of the benchmark, warmed up until every particle pool is full.
Scene* buildScene(std::vector<SkeletonAnimation*>& skeletons, std::vector<ParticleSystem*>& systems) {
    Director& d = bench::freshDirector(createNullRenderer());
    d.getTextureCache().addImage(Image(256, 256), "bench.png");  // the rig's page, so skeletons draw
    Scene* scene = Scene::create();
    // The rig is parsed once and its read-only data handed to all the skeletons.
    auto data = benchRig();
    for (int i = 0; i < kSkeletons; ++i) {
        auto* s = SkeletonAnimation::createWithData(data);
        s->setPosition(60.0f * i, 200);
        s->setAnimation(0, "idle", true);
        // Speeds run from 0.8 to 1.55, so the 1.4 s cycle takes 1.75 s on the first skeleton and
        // about 0.9 s on the last, which spreads their poses.
        s->setTimeScale(0.8f + 0.05f * i);
        scene->addChild(s);
        skeletons.push_back(s);
    }
    for (int i = 0; i < kSystems; ++i) {
        auto* p = ParticleSystem::createWithConfig(benchParticles(), "bench");
        p->setPosition(100.0f * i, 400);
        scene->addChild(p);
        systems.push_back(p);
    }
    d.runWithScene(scene);
    // Drawing stays off after this function returns; a benchmark that wants it must turn it on
    // again.
    d.setDrawingEnabled(false);
    // 120 steps of 1/60 s make 2 s, twice a particle's life.
    for (int i = 0; i < 120; ++i) d.mainLoop(1.0f / 60);
    return scene;
}

void BM_MediaUpdate(benchmark::State& state) {
    std::vector<SkeletonAnimation*> skeletons;
    std::vector<ParticleSystem*> systems;
    buildScene(skeletons, systems);
    size_t particles = 0;
    for (auto _ : state) {
        // Calling advance directly keeps the director's own frame work out of the timing.
        for (auto* s : skeletons) s->advance(1.0f / 60);
        for (auto* p : systems) p->advance(1.0f / 60);
    }
    // Counted after the timed loop and before the reset; full pools give 10 × 100 = 1,000.
    for (auto* p : systems) particles += p->getParticleCount();
    state.counters["particles"] = double(particles);
    Director::instance().reset();
}
// In this unit the 0.5 ms target reads as 500.
BENCHMARK(BM_MediaUpdate)->Unit(benchmark::kMicrosecond);

// The same through the whole frame step of the director, drawing into the null renderer.
void BM_MediaFrameWithDrawing(benchmark::State& state) {
    std::vector<SkeletonAnimation*> skeletons;
    std::vector<ParticleSystem*> systems;
    buildScene(skeletons, systems);
    Director& d = Director::instance();
    // Undoes the switch-off left by buildScene, so that mainLoop draws as well as updates.
    d.setDrawingEnabled(true);
    for (auto _ : state) d.mainLoop(1.0f / 60);
    state.counters["drawCalls"] = double(d.getRenderer().stats().drawCalls);
    // The reset comes last because the counter above still reads the director's renderer.
    d.reset();
}
BENCHMARK(BM_MediaFrameWithDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
