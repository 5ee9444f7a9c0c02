// Presentation never changes play: a shipped match with every presentation component removed
// (the posed bodies, the knock-out tumbles, the catch feedback) plays exactly as the full one.

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/animations/body_poser.h"
#include "game/animations/knockout_tumble.h"
#include "game/feedback/catch_feedback.h"
#include "register_types.h"
#include "simulate_report.h"
#include "simulated_match.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Destroys the presentation components of every object there is (the tumbles before the bodies
// that would hand them a pose); returns how many.
int StripPresentation(engine::World& world) {
    std::vector<engine::Component*> found[2];
    for (const auto& o : world.objects())
        for (const auto& c : o->components()) {
            engine::Component* component = c.get();
            if (!component->enabled()) continue;
            if (dynamic_cast<KnockoutTumble*>(component) || dynamic_cast<CatchFeedback*>(component))
                found[0].push_back(component);
            if (dynamic_cast<BodyPoser*>(component)) found[1].push_back(component);
        }
    for (const auto& list : found)
        for (engine::Component* component : list) {
            component->SetEnabled(false);
            world.Destroy(*component);
        }
    return int(found[0].size() + found[1].size());
}

app::MatchResult Play(bool presentation, std::uint64_t seed, int& removed) {
    app::MatchSetup setup;
    setup.common.assetsDir = GA_ASSETS_DIR;
    setup.common.offline = true;
    const fs::path dir = fs::temp_directory_path() / ("ga-presentation-test-" + std::to_string(::getpid()));
    app::SimulatedMatch match(setup, 1, seed, dir);
    std::size_t seen = 0;
    while (match.Step()) {
        engine::World* world = match.world();
        // Characters are spawned once, when the level is built: strip whenever objects appear.
        if (!presentation && world && world->objects().size() != seen) {
            removed += StripPresentation(*world);
            seen = world->objects().size();
        }
    }
    fs::remove_all(dir);
    return match.result();
}

TEST(Presentation, AMatchWithoutItsPresentationComponentsPlaysTheSame) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    const std::uint64_t seed = app::MatchSeed(23, 0);
    int removed = 0;
    const app::MatchResult full = Play(true, seed, removed);
    const app::MatchResult bare = Play(false, seed, removed);
    engine::log::SetSilent(false);
    ASSERT_TRUE(full.failure.empty()) << full.failure;
    EXPECT_EQ(removed, 9) << "a poser and a tumble on each of the level's 4 characters, and the HUD's feedback";
    EXPECT_GT(full.knockOuts, 0) << "catches happened, so the feedback had something to show";
    EXPECT_EQ(app::MatchJson(full), app::MatchJson(bare));
}

}  // namespace
