// A small seedable random source (PCG32: 64-bit state, 32-bit output) and the process-wide one
// behind the game's random choices; the same seed always gives the same sequence.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    // Seeded with a fixed default, so an unseeded run is still repeatable.
    Random() { seed(0x5eed); }
    explicit Random(uint32_t s) { seed(s); }

    // Restarts the sequence from `s`.
    void seed(uint32_t s);
    // The next 32-bit value, uniform over [0, 2^32).
    uint32_t next();
    // The next value as a double in [0, 1).
    double nextUnit() { return next() * (1.0 / 4294967296.0); }

private:
    uint64_t state_ = 0;
    uint64_t stream_ = 0;
};

// The process-wide source (the hosts seed it; every random choice of a run draws from it).
Random& globalRandom();
// The next value of the process-wide source.
inline uint32_t randomU32() { return globalRandom().next(); }

}  // namespace engine
