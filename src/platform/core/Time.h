#pragma once
#include <cstdint>

namespace eng {

// Game time (scaled) and unscaled time of the frame loop.
struct Time {
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrame = 0.1f;

    double time = 0;          // game seconds since the scene loaded
    double unscaledTime = 0;  // real seconds since start
    float deltaTime = 0;      // scaled, capped frame time
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = kFixedStep;
    uint64_t frame = 0;  // frames since start
    double fixedAccumulator = 0;
    bool inFixedStep = false;
};

}  // namespace eng
