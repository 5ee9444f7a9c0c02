/*
 * Builds and tears down the surroundings of one running world. Open constructs the session, loads
 * and checks all designer data, settles the services' configuration and only then creates the
 * services; an error at any step returns before a session is handed out. Start then puts a scene
 * into the world, by build index where the build lists it. The destructor quits the world, sends
 * the remaining analytics and closes the log, in that order.
 */
#include "session.h"

#include "engine/core/log.h"
#include "engine/core/path_text.h"
#include "engine/core/random.h"
#include "engine/services/service_settings.h"
#include "game/ads/ads_settings.h"

namespace app {
namespace {

// The services' settings asset (defaults for an assets folder without one), then the
// environment, then the command line; every layer checked.
engine::Result<engine::ServicesConfig> ServicesConfigFor(engine::data::AssetDatabase& db,
                                                         const CommonOptions& options) {
    engine::ServicesConfig config;
    if (std::filesystem::exists(db.root() / engine::kServicesSettingsPath)) {
        auto loaded = engine::LoadServicesConfig(db);
        if (!loaded) return loaded.error();
        config = loaded.value();
    } else if (auto env = engine::ApplyServicesEnvironment(config); !env) {
        return env.error();
    }
    // Applied last, so a command-line value replaces whatever the asset or environment set. The
    // offline flag can only force offline on; leaving it out does not undo an earlier layer.
    if (options.adsFill) config.ads.fillRate = *options.adsFill;
    if (options.adsLatency) config.ads.latencySeconds = *options.adsLatency;
    if (options.offline) config.network.forceOffline = true;
    // Checked after the overrides, so that values from the command line are tested too.
    if (auto checked = engine::CheckServicesConfig(config); !checked) return checked.error();
    return config;
}

}  // namespace

// The world's context is given pointers to members of this object, and the scene loader captures
// `this`, so a session must stay at one address; Open hands it out by unique_ptr.
Session::Session(const CommonOptions& options, const std::filesystem::path& dataDir)
    : dataDir_(dataDir),
      db_(options.assetsDir),
      preferences_(dataDir / "preferences.json"),
      analytics_(dataDir),
      playerSettings_(preferences_) {
    engine::Services::SetIn(world_.context(), &preferences_);
    engine::Services::SetIn(world_.context(), &analytics_);
    engine::Services::SetIn(world_.context(), &playerSettings_);
    db_.MakeCurrentIn(world_);
    engine::CurrentWorldScope current(world_);
    engine::random::Seed(options.seed);
    // The hook is looked up at each load, not when the loader is made, so it may be set or
    // replaced after construction.
    world_.SetSceneLoader([this, load = db_.MakeSceneLoader()](engine::World& world, int buildIndex) {
        if (beforeSceneLoad_) beforeSceneLoad_(buildIndex);
        return load(world, buildIndex);
    });
}

Session::~Session() {
    if (!world_.quitRequested()) world_.Quit();
    // Whatever the game reported and did not send yet (up to its quit handlers) reaches the disk;
    // preferences are written as they are set.
    (void)analytics_.SendNow();
    // Closed last, so that lines logged while quitting and sending still reach the file, and only
    // if this session opened it.
    if (keepsLogFile_) engine::log::CloseFile();
}

void Session::KeepLogFile() {
    if (auto opened = engine::log::OpenFile(dataDir_ / kLogFileName); !opened)
        engine::log::Warn(opened.error().message);
    else
        keepsLogFile_ = true;
}

engine::Result<std::unique_ptr<Session>> Session::Open(const CommonOptions& options) {
    if (!std::filesystem::is_directory(options.assetsDir))
        return engine::Error{engine::PathText(options.assetsDir) + ": expected an assets folder"};
    const auto dataDir = options.dataDir.empty() ? engine::Preferences::DefaultDataDir() : options.dataDir;
    // The constructor is private, which puts it out of reach of std::make_unique.
    std::unique_ptr<Session> session(new Session(options, dataDir));
    // Nothing plays on bad data.
    if (const auto errors = session->db_.LoadEverything(); !errors.empty()) {
        std::string text;
        for (const auto& e : errors) text += (text.empty() ? "" : "\n") + e;
        return engine::Error{text};
    }
    for (const auto& w : session->db_.warnings()) engine::log::Warn(w);
    auto config = ServicesConfigFor(session->db_, options);
    if (!config) return config.error();
    // The ad account's environment overrides are checked with the other variables: a bad one
    // stops the program here rather than switching the ads to the asset's values later.
    for (const auto& ads : session->db_.FindAll<Nimbo::Analytics::AdsSettings>())
        if (auto resolved = Nimbo::Analytics::ResolveAdsConfig(*ads); !resolved) return resolved.error();
    engine::CurrentWorldScope current(session->world_);  // the services register with it
    // services() dereferences this pointer, which is null until here; the earlier error returns
    // destroy the session without it having been used.
    session->services_ = std::make_unique<engine::ApplicationServices>(config.value());
    session->services_->AttachTo(session->world_);
    return session;
}

// Compares the whole path text; if the build lists the scene twice, the first index is returned.
std::optional<int> HomeSceneIndex(const engine::data::BuildSettings& build) {
    for (std::size_t i = 0; i < build.scenes.size(); ++i)
        if (build.scenes[i] == kHomeScenePath) return static_cast<int>(i);
    return std::nullopt;
}

engine::Result<void> Session::Start(const std::string& scenePath) {
    auto scene = db_.Load<engine::data::Scene>(scenePath);
    if (!scene) return scene.error();
    int index = -1;
    if (auto build = db_.buildSettings()) {
        const std::string& file = scene.value()->file;  // "assets/<path>"
        // Drops the first folder: "assets/scenes/home.json" becomes "scenes/home.json", the form
        // in which the build lists scenes. Without a slash, find gives npos, npos + 1 wraps to 0
        // and the name is kept whole.
        const std::string relative = file.substr(file.find('/') + 1);
        for (std::size_t i = 0; i < build.value()->scenes.size(); ++i)
            if (build.value()->scenes[i] == relative) index = static_cast<int>(i);
    }
    // Also taken when the build settings could not be read: the index then stays -1.
    if (index < 0) {
        engine::data::BuildScene(world_, *scene.value());
        return {};
    }
    auto op = world_.LoadScene(index);
    if (op->failed) return engine::Error{scenePath + ": the scene could not be loaded"};
    return {};
}

}  // namespace app
