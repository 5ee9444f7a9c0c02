// Navigation mesh: building from floor and obstacle colliders, nearest-point queries, the scene
// check that refuses a scene without a buildable mesh.

#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/navigation/navigation_surface.h"
#include "engine/navigation/register_navigation.h"
#include "engine/physics/register_physics.h"
#include "navigation_fixture.h"

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using engine::NavigationRole;
using navigation_test::NavigationFixture;

class NavigationMeshTest : public ::testing::Test, public NavigationFixture {};

TEST_F(NavigationMeshTest, NearestPointFoundWithItsTrueDistance) {
    Floor();
    Build();
    const auto hit = navigation().NearestPoint({3, 1, -4}, 2.0f, 1);
    ASSERT_TRUE(hit.found);
    EXPECT_NEAR(hit.position.x, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.position.z, -4.0f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
}

TEST_F(NavigationMeshTest, NotFoundIsClearAndNeverAPointOutsideTheDistance) {
    Floor();
    Build();
    struct Case {
        const char* what;
        glm::vec3 point;
        float distance;
        engine::AreaMask mask;
    };
    const Case cases[] = {
        {"high above, out of reach", {0, 5, 0}, 2.0f, 1},
        // The eroded edge (x = 19.5) is inside the search box (1.9 on every axis) but 2.2
        // away: the distance is re-checked.
        {"corner of the search box", {21.3f, 1.3f, 0.0f}, 1.9f, 1},
        {"beyond the floor's edge", {30, 0, 0}, 5.0f, 1},
        {"area mask without the walkable area", {0, 0, 0}, 2.0f, 2},
        {"negative distance", {0, 0, 0}, -1.0f, 1},
        {"non-finite point", {NAN, 0, 0}, 2.0f, 1},
    };
    for (const auto& c : cases) {
        const auto hit = navigation().NearestPoint(c.point, c.distance, c.mask);
        EXPECT_FALSE(hit.found) << c.what;
        EXPECT_TRUE(std::isinf(hit.position.x) && std::isinf(hit.position.y) && std::isinf(hit.position.z)) << c.what;
    }
}

TEST_F(NavigationMeshTest, ObstaclesAreCutOutTheirTopsIncluded) {
    Floor();
    Obstacle({0, 0, 0}, {4, 1.5f, 4});  // too high to climb
    Obstacle({8, 0, 0}, {4, 0.2f, 4});  // low enough to step on, still not walkable
    Build();
    for (glm::vec3 top : {glm::vec3(0, 1.5f, 0), glm::vec3(8, 0.2f, 0)}) {
        EXPECT_FALSE(navigation().NearestPoint(top, 1.0f, 1).found) << top.x;
        // The nearest walkable point is off the obstacle, at least its half width plus the agent radius away.
        const auto hit = navigation().NearestPoint(top, 5.0f, 1);
        ASSERT_TRUE(hit.found) << top.x;
        EXPECT_GE(navigation_test::Horizontal(hit.position, top), 2.0f + 0.5f - 0.25f) << top.x;
    }
    // Around the obstacles the floor is still there.
    EXPECT_TRUE(navigation().NearestPoint({0, 0, 5}, 0.3f, 1).found);
}

TEST_F(NavigationMeshTest, ColliderWithoutRoleOrDisabledIsNotPartOfTheMesh) {
    Floor();
    Box("prop", {0, 1, 0}, {4, 2, 4}, NavigationRole::None);
    Obstacle({6, 0, 0}, {4, 2, 4}).SetEnabled(false);
    Build();
    EXPECT_TRUE(navigation().NearestPoint({0, 0, 0}, 0.3f, 1).found);
    EXPECT_TRUE(navigation().NearestPoint({6, 0, 0}, 0.3f, 1).found);
}

TEST_F(NavigationMeshTest, BuildFailsClearlyWithoutAWalkableFloor) {
    EXPECT_FALSE(navigation().mesh().built());
    {
        auto r = navigation().BuildFromScene();
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().message.find("no floor"), std::string::npos) << r.error().message;
    }
    Floor(6.0f);
    Obstacle({0, 0, 0}, {6, 2, 6});
    auto r = navigation().BuildFromScene();
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("nothing is walkable"), std::string::npos) << r.error().message;
    EXPECT_FALSE(navigation().NearestPoint({0, 0, 0}, 10.0f, 1).found);
}

TEST_F(NavigationMeshTest, BuiltWhenASceneWithASurfaceLoadsAndClearedByOneWithout) {
    tw.world.SetSceneLoader([this](engine::World&, int index) -> engine::Result<void> {
        if (index == 1) {
            Floor();
            tw.Create("settings").AddComponent<engine::NavigationSurface>().agentRadius = 1.0f;
        }
        return engine::Ok();
    });
    ASSERT_FALSE(tw.world.LoadScene(1)->failed);
    ASSERT_TRUE(navigation().mesh().built());
    EXPECT_FLOAT_EQ(navigation().mesh().settings().agentRadius, 1.0f);
    // The floor is eroded by the scene's agent radius: 1 unit in from the 20-unit edge (0.5
    // would reach past 19.2).
    EXPECT_TRUE(navigation().NearestPoint({18.5f, 0, 0}, 0.2f, 1).found);
    EXPECT_FALSE(navigation().NearestPoint({19.2f, 0, 0}, 0.2f, 1).found);
    ASSERT_FALSE(tw.world.LoadScene(0)->failed);
    EXPECT_FALSE(navigation().mesh().built());
}

// A scene file whose mesh cannot be built is a data error naming the file.
TEST(NavigationSceneCheck, SceneWithoutAFloorIsRefusedAtLoad) {
    const auto dir = std::filesystem::temp_directory_path() / ("ga_nav_scene_" + std::to_string(::getpid()));
    const auto root = dir / "assets";
    std::filesystem::create_directories(root / "scenes");
    const char* surface = R"({ "type": "NavigationSurface", "agentRadius": 0.5 })";
    std::ofstream(root / "scenes/bad.json") << R"({ "type": "Scene", "objects": [
        { "name": "Settings", "components": [ )"
                                            << surface << R"( ] },
        { "name": "Crate", "components": [ { "type": "BoxCollider", "navigationRole": "Obstacle" } ] } ] })";
    std::ofstream(root / "scenes/good.json") << R"({ "type": "Scene", "objects": [
        { "name": "Settings", "components": [ )"
                                             << surface << R"( ] },
        { "name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
          "components": [ { "type": "BoxCollider", "navigationRole": "Floor" } ] } ] })";

    engine::data::Registry registry;
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterNavigationTypes(registry);
    engine::data::AssetDatabase db(root, registry);
    auto bad = db.Load<engine::data::Scene>("scenes/bad.json");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().message,
              "assets/scenes/bad.json: /objects: expected a scene whose navigation mesh can be built (from its "
              "colliders with the navigationRole Floor or Obstacle), got: no floor to walk on (no collider has the "
              "role Floor)");
    auto good = db.Load<engine::data::Scene>("scenes/good.json");
    ASSERT_TRUE(good.ok()) << good.error().message;

    // Loading the scene then takes the mesh its check built: it is built once, not twice.
    engine::World world;
    engine::data::BuildScene(world, *good.value());
    world.System<engine::NavigationWorld>().OnSceneLoaded(1);
    EXPECT_TRUE(world.System<engine::NavigationWorld>().mesh().built());
    EXPECT_TRUE(world.System<engine::NavigationWorld>().mesh().reused());
    std::filesystem::remove_all(dir);
}

}  // namespace
