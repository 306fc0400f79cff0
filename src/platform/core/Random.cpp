#include "platform/core/Random.h"

namespace eng {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;  // must be odd
constexpr uint32_t kFloatSteps = (1u << 24) - 1;         // 24-bit draws, mapped so 1.0 is reachable
}  // namespace

Random::Random(uint64_t seed) {
    this->seed(seed);
}

void Random::seed(uint64_t seed) {
    // Standard PCG32 seeding: step once, add the seed, step again.
    state_ = 0;
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Rejection sampling removes the bias of a plain modulo.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw = next();
    while (draw >= limit) {
        draw = next();
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(draw % span));
}

float Random::value() {
    const uint32_t steps = next() >> 8;  // top 24 bits: 0 .. 2^24-1
    return static_cast<float>(static_cast<double>(steps) / kFloatSteps);
}

float Random::range(float a, float b) {
    const float t = value();
    if (t >= 1.0f) {
        return b;  // exact upper end, free of rounding in a + (b - a) * 1
    }
    // In double the product is exact (25-bit span times 24-bit step), so the only rounding is the
    // final one; the result is the same with or without fused multiply-add.
    const double span = static_cast<double>(b) - static_cast<double>(a);
    return static_cast<float>(static_cast<double>(a) + span * static_cast<double>(t));
}

}  // namespace eng
