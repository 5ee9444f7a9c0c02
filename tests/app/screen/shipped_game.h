#pragma once
// The shipped game scene in a headless session, as `play` runs it after the start-up scene:
// the game's own assets, the network offline (the loading screen would wait for no ads), a
// fresh data folder, and the stored level past the first (no tutorial over the HUD).

#include "register_types.h"
#include "session.h"

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

struct ShippedGame {
    std::filesystem::path dataDir;
    std::unique_ptr<app::Session> session;

    bool keepData = false;  // the data folder outlives this session (a restart follows)

    // Empty on success, else what went wrong. `name` names the data folder (unique per test);
    // `fresh` empties it first (false: a restart on the last session's folder).
    std::string Open(const std::string& name, bool fresh = true) {
        RegisterAllTypes(engine::data::Registry::Global());
        dataDir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        if (fresh) std::filesystem::remove_all(dataDir);
        app::CommonOptions options;
        options.assetsDir = GA_ASSETS_DIR;
        options.dataDir = dataDir;
        options.offline = true;
        auto opened = app::Session::Open(options);
        if (!opened) return opened.error().message;
        session = std::move(opened.value());
        session->preferences().SetInt(app::kLevelPreference, 1);
        auto started = session->Start("scenes/game.json");
        return started ? std::string() : started.error().message;
    }
    ~ShippedGame() {
        if (session) session->world().Quit();
        session.reset();
        if (!keepData) std::filesystem::remove_all(dataDir);
    }
};
