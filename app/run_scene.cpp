#include "commands.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/data/asset_database.h"
#include "engine/services/application_services.h"
#include "engine/services/service_settings.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace app {

int RunScene(const CommonOptions& options, const RunSceneOptions& run) {
    engine::data::AssetDatabase db(options.assetsDir);
    db.MakeCurrent();
    // Nothing plays on bad data.
    if (const auto errors = db.LoadEverything(); !errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return kExitBadInput;
    }
    auto scene = db.Load<engine::data::Scene>(run.scene);
    if (!scene) {
        std::fprintf(stderr, "%s\n", scene.error().message.c_str());
        return kExitBadInput;
    }

    // The application's services: settings asset (defaults for an assets folder without one),
    // then the environment.
    engine::Result<engine::ServicesConfig> servicesConfig = engine::ServicesConfig{};
    if (std::filesystem::exists(db.root() / engine::kServicesSettingsPath))
        servicesConfig = engine::LoadServicesConfig(db);
    else if (auto env = engine::ApplyServicesEnvironment(servicesConfig.value()); !env)
        servicesConfig = env.error();
    if (!servicesConfig) {
        std::fprintf(stderr, "%s\n", servicesConfig.error().message.c_str());
        return kExitBadInput;
    }
    if (auto checked = engine::CheckServicesConfig(servicesConfig.value()); !checked) {
        std::fprintf(stderr, "%s\n", checked.error().message.c_str());
        return kExitBadInput;
    }
    engine::ApplicationServices services(servicesConfig.value());

    engine::random::Seed(options.seed);
    const auto dataDir = options.dataDir.empty() ? engine::Preferences::DefaultDataDir() : options.dataDir;
    engine::Preferences preferences(dataDir / "preferences.json");
    engine::ServiceScope<engine::Preferences> prefsScope(preferences);

    engine::World world;
    world.SetSceneLoader(db.MakeSceneLoader());
    services.AttachTo(world);
    // A scene listed in the build settings loads under its build index, so that scene loads by
    // index from the game find the same scenes.
    int index = -1;
    if (auto build = db.buildSettings())
        for (std::size_t i = 0; i < build.value()->scenes.size(); ++i)
            if (build.value()->scenes[i] == scene.value()->file.substr(scene.value()->file.find('/') + 1))
                index = static_cast<int>(i);
    if (index >= 0) {
        auto op = world.LoadScene(index);
        if (op->failed) return kExitBadInput;
    } else {
        engine::data::BuildScene(world, *scene.value());
    }
    for (int i = 0; i < run.frames && !world.quitRequested(); ++i) {
        const int scene = world.currentSceneIndex();
        world.Tick(run.dt);
        if (world.currentSceneIndex() != scene)
            engine::log::Info("run-scene: frame " + std::to_string(world.frameCount()) + ": scene " +
                              std::to_string(world.currentSceneIndex()) + " loaded");
    }
    world.Quit();
    return kExitOk;
}

}  // namespace app
