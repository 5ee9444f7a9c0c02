#pragma once
// FrameDriver: what moves a world's clock outside tests. Two paces:
//   - AsFastAsPossible: every frame covers exactly `frameSeconds` of game time, with no waiting
//     (headless runs, simulations): a run is the same on every machine.
//   - RealTime: every frame covers the wall time since the previous one, clamped to
//     `maxFrameSeconds` so a stall (a breakpoint, a slow disk) does not turn into one huge step;
//     when a frame finishes early the driver sleeps until `frameSeconds` have passed (a frame
//     cap for displays without vsync).
// Tests step frames by hand (testing_support::TestWorld) and need no driver.
//
// The run ends when the world quits, after `maxFrames` frames (when not negative), or when the
// per-frame callback returns false. The wall clock and the sleep are injectable for tests.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class World;

enum class FramePace { AsFastAsPossible, RealTime };

struct FrameDriverOptions {
    FramePace pace = FramePace::AsFastAsPossible;
    float frameSeconds = 1.0f / 60.0f;  // game seconds per frame (fast), or the minimum frame length (real time)
    float maxFrameSeconds = 0.1f;       // real time: the longest frame step
    std::int64_t maxFrames = -1;        // negative: until the world quits
};

class FrameDriver {
  public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    using Sleep = std::function<void(std::chrono::steady_clock::duration)>;

    explicit FrameDriver(FrameDriverOptions options, Now now = nullptr, Sleep sleep = nullptr);

    // Runs frames. `beforeFrame` (may be empty) runs before each frame, e.g. to pump window
    // events; returning false ends the run before that frame. Returns the frames run.
    std::int64_t Run(World& world, const std::function<bool()>& beforeFrame = nullptr);

  private:
    FrameDriverOptions options_;
    Now now_;
    Sleep sleep_;
};

}  // namespace engine
