#pragma once
// Session: everything a running game needs around its world: the designer data (checked in full
// before anything plays), the device's preferences and analytics stores and the application's
// services (network reachability, ad mediation) and the player's settings registered as services, the seeded random
// source, and the world with the build's scene loader. The program's run commands and the headless match tests share
// it.

#include "commands.h"
#include "engine/core/preferences.h"
#include "engine/core/result.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/services/analytics_service.h"
#include "engine/services/application_services.h"
#include "game/settings/player_settings_store.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

// The home screen's scene, where `play` opens and the pause overlay's Quit leads from a match.
inline constexpr const char* kHomeScenePath = "scenes/home.json";
// Its build index; none when the build does not list it (then `play` opens on the start-up
// scene and Quit ends the program).
std::optional<int> HomeSceneIndex(const engine::data::BuildSettings& build);

class Session {
  public:
    // Loads and checks every asset under options.assetsDir, then configures the services from
    // their settings asset, the environment and the command-line overrides in `options`. On bad
    // data the error holds every error line, one per line. Types must be registered before
    // (RegisterAllTypes).
    static engine::Result<std::unique_ptr<Session>> Open(const CommonOptions& options);
    // Quits the world (when nobody did) and sends the analytics events still buffered.
    ~Session();

    // Loads the scene at `scenePath` (under the assets folder). A scene the build lists loads under
    // its build index, so that loads by index from the game (back to the start-up scene) find the
    // same scenes; any other scene is built directly. The scene exists when this returns.
    engine::Result<void> Start(const std::string& scenePath);
    // Called with the build index of every scene about to be built, before its objects are made
    // (the replay recorder seeds each match here). One at a time; empty: none.
    void SetBeforeSceneLoad(std::function<void(int buildIndex)> hook) { beforeSceneLoad_ = std::move(hook); }

    engine::World& world() { return world_; }
    engine::data::AssetDatabase& assets() { return db_; }
    engine::Preferences& preferences() { return preferences_; }
    // The player's settings from the preferences (checked when the session opens).
    PlayerSettingsStore& playerSettings() { return playerSettings_; }
    engine::AnalyticsService& analytics() { return analytics_; }
    engine::ApplicationServices& services() { return *services_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // From now on every log line also goes to kLogFileName in the data folder (which starts
    // empty: it holds this run's lines), until the session ends. A file that cannot be written is
    // one warning; the run goes on.
    void KeepLogFile();

  private:
    Session(const CommonOptions& options, const std::filesystem::path& dataDir);

    std::filesystem::path dataDir_;
    bool keepsLogFile_ = false;
    engine::data::AssetDatabase db_;
    engine::Preferences preferences_;
    engine::AnalyticsService analytics_;
    PlayerSettingsStore playerSettings_;
    std::unique_ptr<engine::ApplicationServices> services_;  // made once the data is known good
    std::function<void(int)> beforeSceneLoad_;
    // Last: its components are destroyed while the services still exist. It is the current world
    // from here on (its making makes it current), so the stores, the random seed and the
    // services that follow are registered in it.
    engine::World world_;
};

}  // namespace app
