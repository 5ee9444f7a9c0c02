// Worlds stepped side by side in threads of one process share no mutable state (the current asset
// database, the random source and gravity belong to the world, recent mesh builds to the thread;
// the registry is filled before and only read), so each world ends exactly where it ends when it
// runs alone. Also run under ThreadSanitizer (the tsan preset), which reports any
// state the threads do share.

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/navigation/navigation_world.h"
#include "engine/navigation/register_navigation.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

constexpr int kWorlds = 4;

struct Outcome {
    std::vector<glm::vec3> positions;  // every character at the end, in creation order
    glm::vec3 gravity{0.0f};
    bool meshReused = false;
};

glm::vec3 RandomPoint() { return {engine::random::Range(-15.0f, 15.0f), 0.0f, engine::random::Range(-15.0f, 15.0f)}; }

// Loads the arena scene through this thread's own asset database, adds walkers and bots, and
// plays 150 frames driven by this thread's random source.
Outcome Play(const std::filesystem::path& assets, engine::data::Registry& registry, std::uint64_t seed) {
    engine::World world;  // made first: the seed and the current database are the world's
    engine::random::Seed(seed);
    engine::data::AssetDatabase db(assets, registry);
    db.MakeCurrent();
    auto scene = db.Load<engine::data::Scene>("scenes/arena.json");
    if (!scene) ADD_FAILURE() << scene.error().message;
    if (!scene) return {};

    engine::data::BuildScene(world, *scene.value());
    auto& navigation = world.System<engine::NavigationWorld>();
    navigation.OnSceneLoaded(1);
    world.System<engine::PhysicsWorld>().SetGravity({0.0f, -static_cast<float>(seed), 0.0f});

    std::vector<engine::CharacterMover*> walkers;
    std::vector<engine::NavigationAgent*> bots;
    for (int i = 0; i < 6; ++i) {
        auto& walker = world.CreateObject("walker").AddComponent<engine::CharacterMover>();
        walker.placement().SetPosition({-12.0f + 4.0f * static_cast<float>(i), 0.01f, -8.0f});
        walker.center = {0, 1, 0};
        walkers.push_back(&walker);
        auto& bot = world.CreateObject("bot").AddComponent<engine::NavigationAgent>();
        bot.placement().SetPosition({-12.0f + 4.0f * static_cast<float>(i), 0.0f, 8.0f});
        bots.push_back(&bot);
    }
    for (int frame = 0; frame < 150; ++frame) {
        for (auto* bot : bots)
            if (!bot->isWalking()) bot->SetDestination(RandomPoint());
        for (auto* walker : walkers)
            walker->Move({engine::random::Range(-0.1f, 0.1f), -0.1f, engine::random::Range(-0.1f, 0.1f)});
        world.Tick(0.02f);
    }
    Outcome out;
    for (auto* walker : walkers) out.positions.push_back(walker->placement().position());
    for (auto* bot : bots) out.positions.push_back(bot->placement().position());
    out.gravity = world.System<engine::PhysicsWorld>().gravity();
    out.meshReused = navigation.mesh().reused();
    return out;
}

TEST(WorldsInThreads, EachWorldEndsAsItDoesAlone) {
    const auto dir = std::filesystem::temp_directory_path() / ("ga_threads_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes/arena.json") << R"({ "type": "Scene", "objects": [
        { "name": "Settings", "components": [ { "type": "NavigationSurface", "agentRadius": 0.5 } ] },
        { "name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40],
          "components": [ { "type": "BoxCollider", "navigationRole": "Floor" } ] },
        { "name": "Crate", "position": [0, 0.75, 0], "scale": [3, 1.5, 3],
          "components": [ { "type": "BoxCollider", "navigationRole": "Obstacle" } ] } ] })";
    engine::log::SetSilent(true);
    engine::data::Registry registry;  // filled before any world runs, then only read
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterNavigationTypes(registry);

    std::vector<Outcome> alone, side;
    for (int i = 0; i < kWorlds; ++i) alone.push_back(Play(dir, registry, static_cast<std::uint64_t>(i + 1)));
    side.resize(kWorlds);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kWorlds; ++i)
            threads.emplace_back([&, i] { side[i] = Play(dir, registry, static_cast<std::uint64_t>(i + 1)); });
    }
    engine::log::SetSilent(false);
    std::filesystem::remove_all(dir);

    for (int i = 0; i < kWorlds; ++i) {
        SCOPED_TRACE("world " + std::to_string(i + 1));
        ASSERT_EQ(side[i].positions.size(), 12u);
        EXPECT_EQ(side[i].positions, alone[i].positions);  // exactly, not nearly
        EXPECT_EQ(side[i].gravity, glm::vec3(0.0f, -static_cast<float>(i + 1), 0.0f));
        // Each thread built its mesh once, for the scene check, and the scene reused it.
        EXPECT_TRUE(side[i].meshReused);
    }
    EXPECT_NE(alone[0].positions, alone[1].positions);  // the seeds matter
}

}  // namespace
