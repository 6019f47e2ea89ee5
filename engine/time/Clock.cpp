/*
 * Answers every time query through one process-wide pointer, which starts at the system clock and
 * can be switched to a clock that adds accumulated seconds to a start instant.
 */
#include "engine/time/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

uint64_t RealClock::nowMs() const {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The 1e-6 ms slack keeps a sum just under a whole millisecond, such as 16.9999999, from flooring
// to 16.
uint64_t VirtualClock::nowMs() const { return startMs_ + uint64_t(std::floor(elapsed_ * 1000.0 + 1e-6)); }

void VirtualClock::advance(double seconds) {
    // Capped far beyond any run (about 300,000 years) so the millisecond count cannot overflow.
    constexpr double kMaxElapsed = 1e13;
    if (std::isfinite(seconds) && seconds > 0.0) elapsed_ = std::min(elapsed_ + seconds, kMaxElapsed);
}

void VirtualClock::setNowMs(uint64_t ms) {
    startMs_ = ms;
    elapsed_ = 0.0;
}

namespace {
RealClock g_realClock;
Clock* g_current = &g_realClock;
}  // namespace

Clock& currentClock() { return *g_current; }

void setCurrentClock(Clock* clock) { g_current = clock ? clock : &g_realClock; }

}  // namespace engine
