// Time of day in milliseconds since the Unix epoch: a real clock for the window, a virtual clock
// that the headless host advances by each frame's dt, and the process-wide current one.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01T00:00:00Z.
    virtual uint64_t nowMs() const = 0;
};

// The system's wall clock.
class RealClock final : public Clock {
public:
    uint64_t nowMs() const override;
};

// A clock that only moves when told to, starting at a fixed instant.
class VirtualClock final : public Clock {
public:
    // 2026-01-01T09:00:00Z.
    static constexpr uint64_t kDefaultStartMs = 1767258000000ull;

    explicit VirtualClock(uint64_t startMs = kDefaultStartMs) : startMs_(startMs) {}
    uint64_t nowMs() const override;
    // Moves the clock on by `seconds` (negative or non-finite values are ignored).
    void advance(double seconds);
    // Jumps to an instant and restarts the count from there.
    void setNowMs(uint64_t ms);

private:
    uint64_t startMs_;
    double elapsed_ = 0.0;  // seconds since startMs_, summed in double so frame steps do not drift
};

// The clock everything reads (a real clock until a host sets another).
Clock& currentClock();
// Makes `clock` the current one; the caller keeps it alive. nullptr restores the real clock.
void setCurrentClock(Clock* clock);
// Shorthand for currentClock().nowMs().
inline uint64_t nowMs() { return currentClock().nowMs(); }

}  // namespace engine
