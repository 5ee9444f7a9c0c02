/*
 * Prepares what a scene needs and builds it into a world given by the caller. The constructor
 * makes the asset database current, seeds the random source and opens the preferences; both build
 * methods then refuse to go on if any asset fails to load.
 */
#include "scene_setup.h"

#include "engine/core/random.h"

#include <cstdio>

namespace app {

SceneSetup::SceneSetup(const CommonOptions& options) : db_(options.assetsDir) {
    db_.MakeCurrent();
    engine::random::Seed(options.seed);
    const auto dataDir = options.dataDir.empty() ? engine::Preferences::DefaultDataDir() : options.dataDir;
    preferences_.emplace(dataDir / "preferences.json");
    // The scope refers to the store, so it is declared after it in the class and thus destroyed
    // before it.
    prefsScope_.emplace(*preferences_);
}

namespace {
// Nothing plays on bad data.
bool CheckEverything(engine::data::AssetDatabase& db) {
    // All errors are printed, not just the first, so that one run shows everything to be mended.
    const auto errors = db.LoadEverything();
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return errors.empty();
}
}  // namespace

int SceneSetup::BuildIndex(engine::World& world, int buildIndex) {
    if (!CheckEverything(db_)) return kExitBadInput;
    world.SetSceneLoader(db_.MakeSceneLoader());
    auto op = world.LoadScene(buildIndex);
    if (op->failed) {
        std::fprintf(stderr, "%s\n", op->error.c_str());
        return kExitBadInput;
    }
    return kExitOk;
}

int SceneSetup::Build(engine::World& world, const std::string& scenePath) {
    if (!CheckEverything(db_)) return kExitBadInput;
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
        // Reached when the build settings could not be read or do not list the scene.
        engine::data::BuildScene(world, *scene.value());
    }
    return kExitOk;
}

}  // namespace app
