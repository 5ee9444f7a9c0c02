#pragma once
// What the commands that run a scene share: checking every asset, the preferences store, and
// building one scene (under its build index when the build settings list it).

#include "commands.h"

#include "engine/core/preferences.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

class SceneSetup {
  public:
    explicit SceneSetup(const CommonOptions& options);
    // Checks every asset, then builds `scenePath` into `world`. Prints the errors and returns
    // kExitBadInput on bad data, kExitOk otherwise.
    int Build(engine::World& world, const std::string& scenePath);
    // The same for the scene with a build index (0 = the start-up scene).
    int BuildIndex(engine::World& world, int buildIndex);

  private:
    engine::data::AssetDatabase db_;
    std::optional<engine::Preferences> preferences_;
    std::optional<engine::ServiceScope<engine::Preferences>> prefsScope_;
};

}  // namespace app
