/*
 * Pins down the random generator's repeatability and spread, then the virtual clock's arithmetic
 * and its use as the current clock. Fixed seeds make the statistical checks give the same result
 * on every run. The global generator and the current clock are shared by the whole process, so the
 * last test puts the real clock back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <algorithm>
#include <vector>

#include "engine/base/Random.h"
#include "engine/time/Clock.h"

TEST(Random, SameSeedSameSequenceDifferentSeedsDiffer) {
    // Takes the generator by reference, so each call moves it on by 64 values; a has to be
    // reseeded before it can repeat them.
    auto draw = [](engine::Random& r) {
        std::vector<uint32_t> v;
        for (int i = 0; i < 64; ++i) v.push_back(r.next());
        return v;
    };
    engine::Random a(7), b(7), c(8);
    std::vector<uint32_t> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    a.seed(7);
    EXPECT_EQ(draw(a), first);
    EXPECT_GT(std::set<uint32_t>(first.begin(), first.end()).size(), 60u);

    // The process-wide source restarts the same way.
    engine::globalRandom().seed(7);
    std::vector<uint32_t> global;
    for (int i = 0; i < 64; ++i) global.push_back(engine::randomU32());
    EXPECT_EQ(global, first);
}

TEST(Random, CoversTheRangeEvenly) {
    // Small moduli, as the game's choices use them: every bucket near its share.
    engine::Random r(2026);
    int buckets[6] = {};
    int highBit = 0;
    double unitMin = 1.0, unitMax = 0.0;
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        uint32_t v = r.next();
        ++buckets[v % 6];
        highBit += int(v >> 31);
        double u = r.nextUnit();
        unitMin = std::min(unitMin, u);
        unitMax = std::max(unitMax, u);
    }
    // Each bucket expects 10000 hits, give or take 1000. The remainder and the top bit are checked
    // separately, since a generator can be even in one and skewed in the other.
    for (int count : buckets) EXPECT_NEAR(count, n / 6, n / 60);
    EXPECT_NEAR(highBit, n / 2, n / 50);
    EXPECT_GE(unitMin, 0.0);
    EXPECT_LT(unitMax, 1.0);
    EXPECT_GT(unitMax - unitMin, 0.99);
}

TEST(Clock, VirtualClockMovesOnlyByFramesWithoutDrift) {
    engine::VirtualClock clock;
    EXPECT_EQ(clock.nowMs(), 1767258000000ull);  // 2026-01-01T09:00:00Z
    // A frame is 16.67 ms. Rounding each one to 17 ms would give 61200 ms after 3600 frames, so
    // the clock must carry the fraction to reach exactly 60000.
    for (int i = 0; i < 60 * 60; ++i) clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.nowMs(), 1767258000000ull + 60000);
    // Negative and NaN steps are ignored, and 0.4 ms is too little to show in whole milliseconds.
    clock.advance(-5.0);
    clock.advance(NAN);
    clock.advance(0.0004);
    EXPECT_EQ(clock.nowMs(), 1767258000000ull + 60000);
    clock.advance(1e300);  // absurd steps cannot wrap the count
    EXPECT_GT(clock.nowMs(), 1767258000000ull);
    clock.setNowMs(5);
    EXPECT_EQ(clock.nowMs(), 5u);
}

TEST(Clock, HostsSwapTheCurrentClock) {
    uint64_t real = engine::nowMs();
    EXPECT_GT(real, 1700000000000ull);  // the real clock reads the wall time
    engine::VirtualClock virtualClock(1000);
    engine::setCurrentClock(&virtualClock);
    EXPECT_EQ(engine::nowMs(), 1000u);
    virtualClock.advance(0.5);
    EXPECT_EQ(engine::currentClock().nowMs(), 1500u);
    // Null brings the real clock back. This must come before virtualClock goes out of scope,
    // because the current clock is that very object: its advance showed through currentClock.
    engine::setCurrentClock(nullptr);
    EXPECT_GE(engine::nowMs(), real);
}
