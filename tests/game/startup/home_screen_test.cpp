// The shipped home scene: the level the next match plays, the Settings button only where a
// settings screen can open (and opening it), Play on to the start-up scene, Quit ending the
// program. Buttons are pressed as a finger presses them, on their centres.

#include "game/startup/home_screen.h"
#include "engine/core/preferences.h"
#include "engine/data/asset_database.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/startup/settings_screen.h"
#include "register_types.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>

namespace {

constexpr int kHomeSceneIndex = 2;

struct CountingSettingsScreen : SettingsScreen {
    int opened = 0;
    void Open() override { ++opened; }
    bool shown() const override { return opened > 0; }
};

class HomeScene : public ::testing::Test {
  protected:
    void Open(std::optional<int> storedLevel) {
        if (storedLevel) prefs.SetInt("Level", *storedLevel);
        t.world.SetSceneLoader([this](engine::World& w, int index) -> engine::Result<void> {
            loaded = index;
            if (index != kHomeSceneIndex) return engine::Ok();  // the start-up scene is not this test's
            auto scene = db.SceneAt(index);
            if (!scene) return scene.error();
            engine::data::BuildScene(w, *scene.value());
            return engine::Ok();
        });
        ASSERT_FALSE(t.world.LoadScene(kHomeSceneIndex)->failed);
        t.Step();
    }
    engine::SceneObject* Find(const char* name) { return t.world.Find(name); }
    std::string LevelShown() {
        auto* home = t.world.FindObjectOfType<HomeScreen>();
        return home && home->LevelLabel ? home->LevelLabel->text() : "(no level label)";
    }
    // Presses and lifts a finger on the centre of the named button, then steps a frame.
    void Tap(const char* name) {
        engine::SceneObject* button = Find(name);
        ASSERT_NE(button, nullptr) << name << " is not shown";
        const glm::vec2 at = button->GetComponent<engine::ui::UiRect>()->screenRect().center();
        auto& ui = t.world.System<engine::ui::UiSystem>();
        ui.PointerDown(0, at);
        ui.PointerUp(0, at);
        t.Step();
    }

    engine::data::Registry& registry =
        (RegisterAllTypes(engine::data::Registry::Global()), engine::data::Registry::Global());
    engine::data::AssetDatabase db{GA_ASSETS_DIR, registry};
    std::filesystem::path prefsFile =
        std::filesystem::temp_directory_path() / ("ga-home-prefs-" + std::to_string(::getpid()) + ".json");
    engine::Preferences prefs{prefsFile};
    testing_support::TestWorld t;
    // After the world: the store is registered in it (the current world once made).
    engine::ServiceScope<engine::Preferences> prefsScope{prefs};
    int loaded = -1;

    void SetUp() override {
        db.MakeCurrent();
        t.world.System<engine::ui::UiSystem>().SetScreenSize({1280, 720});
    }
    void TearDown() override {
        t.world.Quit();
        std::filesystem::remove(prefsFile);
    }
};

TEST_F(HomeScene, ShowsTheLevelTheNextMatchPlaysCountedFromOne) {
    Open(std::nullopt);
    EXPECT_EQ(LevelShown(), "Level 1") << "a fresh install";
    EXPECT_EQ(HomeScreen::LevelText(4), "Level 5");
    EXPECT_EQ(HomeScreen::LevelText(-3), "Level 1") << "a damaged store plays the first level";
    EXPECT_EQ(HomeScreen::LevelText(2147483647), "Level 2147483648");
}

TEST_F(HomeScene, ShowsTheStoredLevel) {
    Open(6);
    EXPECT_EQ(LevelShown(), "Level 7");
}

TEST_F(HomeScene, SettingsShowsOnlyWhereASettingsScreenCanOpenAndOpensIt) {
    Open(0);
    EXPECT_EQ(Find("Settings"), nullptr) << "no settings screen registered: no button";
    EXPECT_FALSE(OpenSettingsScreen());

    CountingSettingsScreen screen;
    engine::ServiceScope<SettingsScreen> registered(screen);
    ASSERT_FALSE(t.world.LoadScene(kHomeSceneIndex)->failed);
    t.Step();
    Tap("Settings");
    EXPECT_EQ(screen.opened, 1);
    EXPECT_EQ(loaded, kHomeSceneIndex) << "the home screen stays under it";
}

TEST_F(HomeScene, PlayGoesOnThroughTheStartupSceneAndQuitEndsTheProgram) {
    Open(0);
    Tap("Play");
    EXPECT_EQ(loaded, HomeScreen::kStartupSceneIndex);
    EXPECT_FALSE(t.world.quitRequested());

    ASSERT_FALSE(t.world.LoadScene(kHomeSceneIndex)->failed);
    t.Step();
    Tap("Quit");
    EXPECT_TRUE(t.world.quitRequested());
    EXPECT_EQ(loaded, kHomeSceneIndex);
}

}  // namespace
