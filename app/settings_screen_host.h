#pragma once
// SettingsScreenHost: the program's settings screen (the SettingsScreen service of
// game/startup/settings_screen.h). Opening builds the screen from its scene data
// (templates/ui/settings_screen.json) over whatever the world shows; the screen's Close (or
// Close here: Escape) destroys it again. Keys are named as the keyboard names them, and the key
// rows show only where the program has a keyboard.

#include "engine/core/handle.h"
#include "game/startup/settings_menu.h"
#include "game/startup/settings_screen.h"

#include <array>
#include <string>

namespace engine {
class World;
}
namespace engine::data {
class AssetDatabase;
}
namespace engine::render {
class Input;
}

namespace app {

inline constexpr const char* kSettingsScreenTemplate = "templates/ui/settings_screen.json";

class SettingsScreenHost final : public SettingsScreen {
  public:
    // `world` and `assets` must outlive this object.
    SettingsScreenHost(engine::World& world, engine::data::AssetDatabase& assets, bool keyboard)
        : world_(world), assets_(assets), keyboard_(keyboard) {}

    void Open() override;
    bool shown() const override { return menu() != nullptr; }
    void Close();
    // The open screen's menu, or null.
    SettingsMenu* menu() const;

  private:
    engine::World& world_;
    engine::data::AssetDatabase& assets_;
    bool keyboard_;
    engine::Handle<SettingsMenu> menu_;
};

// A key position code (player_settings.h) as the keyboard names it ("W", "Up", "Left Shift").
std::string KeyDisplayName(int code);
// The four direction keys of `keys` as the keyboard names them: up, left, down, right.
std::array<std::string, 4> DirectionKeyNames(const KeyBindings& keys);
// Gives the window's input the player's keys.
void BindKeys(engine::render::Input& input, const KeyBindings& keys);

}  // namespace app
