#include "engine/base/Random.h"

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
// Any odd increment selects a stream; this one is fixed so a seed alone decides the sequence.
constexpr uint64_t kStream = 1442695040888963407ull;
}  // namespace

void Random::seed(uint32_t s) {
    stream_ = kStream | 1u;
    state_ = 0;
    next();
    state_ += s;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * kMultiplier + stream_;
    // Output permutation: xorshift the high bits, then rotate by the top five bits.
    auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

Random& globalRandom() {
    static Random shared;
    return shared;
}

}  // namespace engine
