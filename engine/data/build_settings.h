#pragma once
// The build settings: which scene each build index loads.
//
//   assets/build.json: { "type": "BuildSettings", "scenes": ["scenes/startup.json", "scenes/game.json"] }
//
// Each scene is loaded (and so validated) with the settings, and must contain the components the
// registry requires of its build index (Registry::RequireInScene).

#include <string>
#include <vector>

namespace engine::data {

struct BuildSettings {
    std::vector<std::string> scenes;  // by build index, normalised paths under the assets folder
};

}  // namespace engine::data
