// The software mix a phone's host pulls: while the game starts voice lines heard for the first
// time (each decoded then), an audio thread keeps asking for 1/60 s buffers, as an AudioTrack
// thread does. Reported: the longest single fill call (target: under 1 ms) and the longest decode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/PcmMixBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the game starts at once on the map and in an activity: the music, the ambient loops, the
// cheer and the longest voice lines (the music alone takes tens of milliseconds to decode).
const char* const kMusic = "Music 34_BGM.mp3";
const char* const kEffects[] = {"Morning ambiance.mp3", "Fountain.mp3", "kids cheer.mp3",
                                "YOU NEED TO MOVE THE TRACTOR TO COLLECT THE THINGS.mp3",
                                "HEY I AM READY O GO TO THE FARM NOW .mp3", "YOU COLLECTED SO MANY FRESH TOMATOES .mp3"};

void BM_MixFillWhileSoundsStart(benchmark::State& state) {
    double longestFill = 0, longestStart = 0;
    for (auto _ : state) {
        engine::PcmMixBackend mix;  // nothing decoded yet
        const std::string dir = std::string(PF_ASSETS_DIR) + "/";
        std::atomic<bool> running{true};
        std::atomic<long> fills{0};
        double longest = 0;
        std::thread audio([&] {
            std::vector<int16_t> pcm(735 * 2);
            while (running.load(std::memory_order_relaxed)) {
                auto t0 = Clock::now();
                mix.render(pcm.data(), 735);
                longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                fills.fetch_add(1, std::memory_order_relaxed);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        auto timed = [&](auto&& start) {
            auto t0 = Clock::now();
            if (!start()) state.SkipWithError("a sound did not start (are the assets built?)");
            longestStart = std::max(longestStart, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        };
        timed([&] { return mix.playMusic(dir + kMusic, true); });
        unsigned id = 1;
        for (const char* file : kEffects) timed([&] { return mix.playEffect(id++, dir + file, false); });
        running = false;
        audio.join();
        state.counters["fills"] = double(fills.load());
        longestFill = std::max(longestFill, longest);
    }
    state.counters["longest_fill_ms"] = longestFill;
    state.counters["longest_start_ms"] = longestStart;
}
BENCHMARK(BM_MixFillWhileSoundsStart)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
