/*
 * Drives World::Tick in a loop, taking each step's length either from the options or from the
 * injected clock. In real time, `last` holds the current frame's start, which serves both the
 * sleep after the tick and the next frame's step.
 */
#include "engine/core/frame_driver.h"

#include "engine/core/world.h"

#include <algorithm>
#include <thread>

namespace engine {

using Seconds = std::chrono::duration<double>;

FrameDriver::FrameDriver(FrameDriverOptions options, Now now, Sleep sleep)
    : options_(options), now_(std::move(now)), sleep_(std::move(sleep)) {
    if (!now_) now_ = [] { return std::chrono::steady_clock::now(); };
    if (!sleep_) sleep_ = [](std::chrono::steady_clock::duration d) { std::this_thread::sleep_for(d); };
}

std::int64_t FrameDriver::Run(World& world, const std::function<bool()>& beforeFrame) {
    std::int64_t frames = 0;
    auto last = now_();
    while (!world.quitRequested() && (options_.maxFrames < 0 || frames < options_.maxFrames)) {
        if (beforeFrame && !beforeFrame()) break;
        // The callback may itself have asked the world to quit, in which case no further tick
        // runs.
        if (world.quitRequested()) break;
        float dt = options_.frameSeconds;
        if (options_.pace == FramePace::RealTime) {
            const auto start = now_();
            dt = static_cast<float>(std::clamp(Seconds(start - last).count(), 0.0, double(options_.maxFrameSeconds)));
            last = start;
        }
        world.Tick(dt);
        ++frames;
        if (options_.pace == FramePace::RealTime) {
            const auto budget =
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(options_.frameSeconds));
            // Measured from this frame's start: with a 16.7 ms budget and a 5 ms tick it sleeps
            // 11.7 ms, and that sleep counts in the next step.
            const auto spent = now_() - last;
            if (spent < budget) sleep_(budget - spent);
        }
    }
    return frames;
}

}  // namespace engine
