/*
 * Checks two things about SDKInit: adding the component sets up the tween system, and loading an
 * asset folder reports an error when it is absent from the scenes. The first test works on a live
 * world, the second on a small asset folder written to disk.
 */
#include "game/sdk/sdk_init.h"
#include "engine/data/asset_database.h"
#include "engine/tween/tween_system.h"
#include "scratch_dir.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(SDKInit, InitialisesTheTweenFacilityWithRecyclingAndSafeModeOnCreation) {
    testing_support::TestWorld t;
    auto& tweens = t.world.System<engine::tween::TweenSystem>();
    // Both flags start opposite to the values expected below, so those values can only come from
    // SDKInit.
    tweens.Init({.recycleTweens = false, .safeMode = false});  // anything else before it
    t.Create("Startup").AddComponent<SDKInit>();
    EXPECT_TRUE(tweens.initialized());
    EXPECT_TRUE(tweens.settings().recycleTweens);
    EXPECT_TRUE(tweens.settings().safeMode);
    EXPECT_TRUE(tweens.settings().logWarnings);
}

TEST(SDKInit, TheStartUpSceneMustHoldOne) {
    namespace fs = std::filesystem;
    RegisterSdkTypes(engine::data::Registry::Global());
    const fs::path root = testing_support::ScratchDir("sdk-init") / "assets";
    fs::remove_all(root.parent_path());
    fs::create_directories(root / "scenes");
    std::ofstream(root / "build.json") << R"({"type": "BuildSettings", "scenes": ["scenes/a.json", "scenes/b.json"]})";
    std::ofstream(root / "scenes/a.json") << R"({"type": "Scene", "objects": [{"name": "Startup"}]})";
    std::ofstream(root / "scenes/b.json") << R"({"type": "Scene", "objects": [{"name": "Arena"}]})";
    engine::data::AssetDatabase db(root);
    const auto errors = db.LoadEverything();
    // Neither scene holds the component, yet just one error is expected. The ASSERT also guards
    // errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SDKInit"), std::string::npos) << errors[0];
    fs::remove_all(root.parent_path());
}

}  // namespace
