#pragma once
// The virtual clock. Nothing in the game reads the wall clock: time only moves when the loop
// driver (real time, as fast as possible, or by hand in tests) ticks the world.

#include <cstdint>

namespace engine {

struct Clock {
    float deltaTime = 0.0f;          // seconds of game time covered by the current frame
    float unscaledDeltaTime = 0.0f;  // the current frame's length as the loop driver gave it
    float fixedDeltaTime = 0.02f;    // seconds per physics step (50 Hz)
    double time = 0.0;               // game seconds since the world started, at this frame
    double unscaledTime = 0.0;       // like `time`, also counting paused frames
    float timeScale = 1.0f;          // 0 pauses game time (focus loss); physics and routines stop
    std::int64_t frameCount = 0;     // frames completed
    std::int64_t physicsStepCount = 0;
    double physicsAccumulator = 0.0;  // game seconds not yet covered by physics steps
};

}  // namespace engine
