// The shipped start-up scene with the real local services: offline it reaches the game scene in
// its first frames; online it waits for both ads, then loads. (The game scene is replaced by a
// marker here, so that this test depends only on the start-up scene's data.) The terms-of-service
// dialog that the shipped settings call for is closed by a press on its close button.

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/data/asset_database.h"
#include "engine/services/application_services.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_events.h"
#include "game/ads/register_ads_types.h"
#include "game/startup/loading_screen_logic.h"
#include "game/startup/register_startup_types.h"
#include "register_types.h"
#include "test_network.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

using Nimbo::Analytics::AdsEvents;

struct StartupRun {
    int gameSceneFrame = -1;  // frame at whose end the game scene was loaded
    bool dialogShown = false;
    bool closedByButton = false;  // a press and release on the close button hid the dialog
    int accepted = 0;             // the consent record afterwards
};

StartupRun RunStartup(bool offline, float fill, float latency, int frames, bool pressClose = false) {
    // Made first: the current asset database and the services below are registered in it.
    testing_support::TestWorld t;
    // Scenes are built with the program-wide registry and the current asset database.
    auto& registry = engine::data::Registry::Global();
    RegisterAllTypes(registry);  // the shipped assets hold every type of the game
    engine::data::AssetDatabase db(GA_ASSETS_DIR, registry);
    db.MakeCurrent();
    auto config = engine::LoadServicesConfig(db, engine::kServicesSettingsPath,
                                             [](const char*) -> const char* { return nullptr; });
    EXPECT_TRUE(config) << (config ? "" : config.error().message);
    config->ads.fillRate = fill;
    config->ads.latencySeconds = latency;
    config->network = testing_support::TestNetworkConfig(offline);  // whatever this machine's network
    engine::ApplicationServices services(config.value());
    const auto prefsFile =
        std::filesystem::temp_directory_path() / ("ga-startup-prefs-" + std::to_string(::getpid()) + ".json");
    engine::Preferences prefs(prefsFile);
    engine::ServiceScope<engine::Preferences> prefsScope(prefs);

    services.AttachTo(t.world);
    StartupRun run;
    t.world.SetSceneLoader([&](engine::World& w, int index) -> engine::Result<void> {
        if (index == 0) {
            auto scene = db.SceneAt(0);
            if (!scene) return scene.error();
            engine::data::BuildScene(w, *scene.value());
        } else {
            run.gameSceneFrame = static_cast<int>(w.frameCount());
            w.CreateObject("GameSceneMarker");
        }
        return engine::Ok();
    });
    (void)t.world.LoadScene(0);
    for (int i = 0; i < frames && run.gameSceneFrame < 0; ++i) t.Step();
    if (auto* ads = AdsEvents::Instance(t.world); ads && ads->TermsDialog) {
        run.dialogShown = ads->TermsDialog->shown();
        const engine::ui::Button* close = ads->TermsDialog->CloseButton.get();
        if (pressClose && run.dialogShown && close) {
            // The button's centre on the default portrait screen, as a finger would press it.
            const glm::vec2 at = close->object().GetComponent<engine::ui::UiRect>()->screenRect().center();
            auto& ui = t.world.System<engine::ui::UiSystem>();
            ui.PointerDown(0, at);
            ui.PointerUp(0, at + glm::vec2(4, -3));
            t.Step();
            run.closedByButton = !ads->TermsDialog->shown();
        }
    }
    run.accepted = prefs.GetInt("accepted");
    t.world.Quit();
    std::filesystem::remove(prefsFile);
    return run;
}

TEST(StartupScene, OfflineReachesTheGameSceneInItsFirstFrames) {
    const StartupRun run = RunStartup(true, 1.0f, 0.5f, 100);
    EXPECT_EQ(run.gameSceneFrame, 2) << "load started in frame 1, completed at the end of frame 2";
}

TEST(StartupScene, OnlineWaitsForBothAdsThenLoads) {
    engine::log::Capture log;
    const StartupRun run = RunStartup(false, 1.0f, 0.5f, 400);
    // Service ready in frame 2, ads requested then, loaded 0.5 s (25 frames) later, load one
    // frame after that.
    EXPECT_GE(run.gameSceneFrame, 27);
    EXPECT_LE(run.gameSceneFrame, 30);
    EXPECT_TRUE(log.contains("ads: interstitial 7e57000000000001 loaded"));
    EXPECT_TRUE(log.contains("ads: rewarded 7e57000000000002 loaded"));
    EXPECT_TRUE(run.dialogShown) << "consent applies in the shipped settings and nothing was accepted";
}

TEST(StartupScene, TheTermsDialogsCloseButtonRecordsTheConsent) {
    const StartupRun run = RunStartup(false, 1.0f, 0.5f, 400, true);
    ASSERT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.closedByButton);
    EXPECT_EQ(run.accepted, 1);
}

TEST(StartupScene, WithoutFillTheGameSceneLoadsAfterTheTimeLimit) {
    const StartupRun run = RunStartup(false, 0.0f, 0.5f, 400);
    EXPECT_GE(run.gameSceneFrame, 250);
    EXPECT_LE(run.gameSceneFrame, 253);
}

}  // namespace

namespace {

TEST(StartupScene, TheAdControllerBesideTheLoadingScreenIsRefusedAtLoad) {
    RegisterAllTypes(engine::data::Registry::Global());
    const auto root =
        std::filesystem::temp_directory_path() / ("ga-startup-ads-" + std::to_string(::getpid())) / "assets";
    std::filesystem::create_directories(root / "settings");
    std::filesystem::copy_file(std::filesystem::path(GA_ASSETS_DIR) / "settings" / "ads.json",
                               root / "settings" / "ads.json");
    std::ofstream(root / "s.json") << R"({"type": "Scene", "objects": [{"name": "Loading", "components": [
        {"type": "LoadingScreenLogic"}, {"type": "AdsEvents", "Settings": "settings/ads.json"}]}]})";
    engine::data::AssetDatabase db(root);
    auto errors = db.LoadEverything();
    std::filesystem::remove_all(root.parent_path());
    std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
    EXPECT_EQ(errors,
              std::vector<std::string>{
                  "assets/s.json: /objects: expected the AdsEvents on \"Loading\" on an object of its own, not "
                  "beside the LoadingScreenLogic (it keeps its object across scene loads, so the loading screen "
                  "would outlive its scene)"});
}

}  // namespace
