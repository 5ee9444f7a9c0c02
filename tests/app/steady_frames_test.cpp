// The steady frames of a shipped match allocate nothing on the heap: every list a world grows in
// play was reserved as the match began (what each character reserves is in
// game/character/character_budget.h). This program counts every heap allocation of the process
// (heap_count.h), so it is a program of its own, left out of sanitizer builds.

#include "engine/core/log.h"
#include "game/match/game_root.h"
#include "heap_count.h"
#include "register_types.h"
#include "simulated_match.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kSteadyFrames = 600;      // ten seconds of play at 60 frames a second
constexpr double kSettleSeconds = 2.0;  // into play: every character spawned, every list at its size

bool Playing() {
    const GameRoot* root = GameRoot::Instance();
    return root && root->GameCanStarted;
}

TEST(SteadyFrames, AShippedMatchAllocatesNothingOverSixHundredFramesOfPlay) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    app::MatchSetup setup;
    setup.common.assetsDir = GA_ASSETS_DIR;
    setup.common.offline = true;
    setup.checkInvariants = false;  // the game's own frames: the watch keeps its own records
    const auto dir = std::filesystem::temp_directory_path() / ("ga-steady-frames-" + std::to_string(::getpid()));
    app::SimulatedMatch match(setup, 3, 1, dir);
    engine::World* world = match.world();
    ASSERT_NE(world, nullptr);
    bool more = true;
    while ((more = match.Step()) && !Playing()) {
    }
    ASSERT_TRUE(more) << "the countdown ended: " << match.result().failure;
    const double playingSince = world->clock().time;
    const std::size_t atStart = heap_count::AllocationCount();
    while ((more = match.Step()) && world->clock().time - playingSince < kSettleSeconds) {
    }
    ASSERT_TRUE(more) << match.result().failure;
    ASSERT_GT(heap_count::AllocationCount(), atStart) << "the counter sees the heap (the first frames of play fill it)";

    std::size_t allocations = 0;
    int allocatingFrames = 0, frames = 0;
    for (; frames < kSteadyFrames; ++frames) {
        const std::size_t before = heap_count::AllocationCount();
        {
            const heap_count::TraceScope trace;  // GA_TRACE_ALLOCATIONS=1 prints where they come from
            more = match.Step();
        }
        const std::size_t made = heap_count::AllocationCount() - before;
        allocations += made;
        allocatingFrames += made > 0;
        if (!more) break;
    }
    engine::log::SetSilent(false);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(frames, kSteadyFrames) << "the level ended before its steady frames were counted";
    EXPECT_EQ(allocations, 0u) << allocatingFrames << " of " << frames
                               << " steady frames allocated; run with GA_TRACE_ALLOCATIONS=1 to see where";
}

}  // namespace
