#include "commands.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/data/asset_database.h"

#include <cstdio>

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

    engine::random::Seed(options.seed);
    const auto dataDir = options.dataDir.empty() ? engine::Preferences::DefaultDataDir() : options.dataDir;
    engine::Preferences preferences(dataDir / "preferences.json");
    engine::ServiceScope<engine::Preferences> prefsScope(preferences);

    engine::World world;
    world.SetSceneLoader(db.MakeSceneLoader());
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
    for (int i = 0; i < run.frames && !world.quitRequested(); ++i) world.Tick(run.dt);
    world.Quit();
    return kExitOk;
}

}  // namespace app
