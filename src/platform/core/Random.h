#pragma once

#include <cstdint>

namespace eng {

// The game's seeded generator. The generator (PCG32) and every mapping to a range are written
// out here, so a seed gives the same numbers on every platform and standard library.
class Random {
  public:
    explicit Random(uint64_t seed = 0);

    void seed(uint64_t seed);

    // Whole number in [a, b); returns a when b <= a.
    int range(int a, int b);
    // Real number in [a, b]; both ends can come out.
    float range(float a, float b);
    // Real number in [0, 1]; both ends can come out.
    float value();

    // Raw 32-bit output.
    uint32_t next();

  private:
    uint64_t state_ = 0;
};

}  // namespace eng
