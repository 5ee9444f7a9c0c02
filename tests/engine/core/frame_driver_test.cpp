// The frame driver's two paces on an injected wall clock.

#include "engine/core/frame_driver.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(FrameDriver, AsFastAsPossibleStepsFixedFramesUntilTheLimit) {
    engine::World world;
    engine::FrameDriver driver({.pace = engine::FramePace::AsFastAsPossible, .frameSeconds = 0.05f, .maxFrames = 40});
    EXPECT_EQ(driver.Run(world), 40);
    EXPECT_NEAR(world.clock().time, 2.0, 1e-4);
}

TEST(FrameDriver, RealTimeFollowsTheWallClockClampsStallsAndCapsTheRate) {
    engine::World world;
    Clock::time_point wall{};
    // Wall time spent before each frame: a normal frame, a 2-second stall, a quick frame.
    const std::vector<Clock::duration> work = {20ms, 2s, 1ms};
    std::size_t frame = 0;
    std::vector<Clock::duration> slept;
    engine::FrameDriver driver(
        {.pace = engine::FramePace::RealTime, .frameSeconds = 0.01f, .maxFrameSeconds = 0.1f, .maxFrames = 4},
        [&] { return wall; },
        [&](Clock::duration d) {
            slept.push_back(d);
            wall += d;
        });
    std::vector<float> steps;
    driver.Run(world, [&] {
        if (frame > 0) steps.push_back(world.clock().deltaTime);
        if (frame < work.size()) wall += work[frame];
        ++frame;
        return true;
    });
    steps.push_back(world.clock().deltaTime);
    ASSERT_EQ(steps.size(), 4u);
    // Wall time spent before a frame is that frame's step; each frame then waits out its 10 ms.
    EXPECT_NEAR(steps[0], 0.020f, 1e-4);
    EXPECT_NEAR(steps[1], 0.1f, 1e-4);    // a 2-second stall is clamped
    EXPECT_NEAR(steps[2], 0.011f, 1e-4);  // 10 ms of waiting after the last frame, then 1 ms of work
    EXPECT_NEAR(steps[3], 0.010f, 1e-4);  // no work: the frame cap alone
    EXPECT_EQ(slept.size(), 4u);
}

TEST(FrameDriver, StopsWhenTheWorldQuitsOrTheCallbackSaysSo) {
    engine::World world;
    engine::FrameDriver driver({});
    int calls = 0;
    EXPECT_EQ(driver.Run(world, [&] { return ++calls <= 3; }), 3);
    world.Quit();
    EXPECT_EQ(driver.Run(world), 0);
}

}  // namespace
