// The physics gravity setting: the default, a scene's PhysicsSettings, back to the default when
// the scene unloads.

#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

TEST(PhysicsGravity, DefaultThenTheScenesSettingUntilTheSceneUnloads) {
    testing_support::TestWorld tw;
    EXPECT_EQ(tw.world.System<engine::PhysicsWorld>().gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    tw.world.SetSceneLoader([](engine::World& w, int index) -> engine::Result<void> {
        if (index == 1) {
            // As a scene is built: fields first, handlers when the scope closes.
            engine::World::ConstructionScope scope(w);
            w.CreateObject("Settings").AddComponent<engine::PhysicsSettings>().gravity = {1, -2, 0};
        }
        return engine::Ok();
    });
    ASSERT_FALSE(tw.world.LoadScene(1)->failed);
    EXPECT_EQ(tw.world.System<engine::PhysicsWorld>().gravity(), glm::vec3(1, -2, 0));
    ASSERT_FALSE(tw.world.LoadScene(0)->failed);
    EXPECT_EQ(tw.world.System<engine::PhysicsWorld>().gravity(), engine::kDefaultGravity);
}

}  // namespace
