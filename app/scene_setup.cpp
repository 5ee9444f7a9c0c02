#include "scene_setup.h"

#include "engine/core/random.h"

#include <cstdio>

namespace app {

SceneSetup::SceneSetup(const CommonOptions& options) : db_(options.assetsDir) {
    db_.MakeCurrent();
    engine::random::Seed(options.seed);
    const auto dataDir = options.dataDir.empty() ? engine::Preferences::DefaultDataDir() : options.dataDir;
    preferences_.emplace(dataDir / "preferences.json");
    prefsScope_.emplace(*preferences_);
}

int SceneSetup::Build(engine::World& world, const std::string& scenePath) {
    // Nothing plays on bad data.
    if (const auto errors = db_.LoadEverything(); !errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return kExitBadInput;
    }
    auto scene = db_.Load<engine::data::Scene>(scenePath);
    if (!scene) {
        std::fprintf(stderr, "%s\n", scene.error().message.c_str());
        return kExitBadInput;
    }
    world.SetSceneLoader(db_.MakeSceneLoader());
    // A scene listed in the build settings loads under its build index, so that scene loads by
    // index from the game find the same scenes.
    int index = -1;
    if (auto build = db_.buildSettings())
        for (std::size_t i = 0; i < build.value()->scenes.size(); ++i)
            if (build.value()->scenes[i] == scene.value()->file.substr(scene.value()->file.find('/') + 1))
                index = static_cast<int>(i);
    if (index >= 0) {
        auto op = world.LoadScene(index);
        if (op->failed) return kExitBadInput;
    } else {
        engine::data::BuildScene(world, *scene.value());
    }
    return kExitOk;
}

}  // namespace app
