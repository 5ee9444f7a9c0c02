/*
 * Connects the settings screen and the player's key choices to the engine. The host keeps only a
 * handle to the menu it instantiated; whether the screen is shown is worked out from that menu's
 * state each time, so a screen that closes itself needs no report back. The free functions name
 * key codes and pass the bindings on to the window's input.
 */
#include "settings_screen_host.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/template.h"
#include "engine/render/input.h"

#include <SDL2/SDL_keyboard.h>

namespace app {

std::array<std::string, 4> DirectionKeyNames(const KeyBindings& keys) {
    return {KeyDisplayName(keys[KeyAction::Up]), KeyDisplayName(keys[KeyAction::Left]),
            KeyDisplayName(keys[KeyAction::Down]), KeyDisplayName(keys[KeyAction::Right])};
}

// A code SDL has no name for gives null or empty text and falls back to its number, such as "key
// 300".
std::string KeyDisplayName(int code) {
    // A table lookup of SDL's: it needs no initialised video subsystem.
    const char* name = SDL_GetScancodeName(SDL_Scancode(code));
    return name && *name ? std::string(name) : "key " + std::to_string(code);
}

void BindKeys(engine::render::Input& input, const KeyBindings& keys) {
    engine::render::KeyBindings bound;
    // Copied by position: the first entries of `codes` must be the directions, in the order the
    // input expects them.
    for (std::size_t i = 0; i < bound.directions.size(); ++i) bound.directions[i] = keys.codes[i];
    bound.pause = keys[KeyAction::Pause];
    input.SetKeyBindings(bound);
}

// A menu that is inactive or already marked for destruction counts as closed, even while its
// object still exists, so Open can build a new screen without waiting for the old one to go.
SettingsMenu* SettingsScreenHost::menu() const {
    SettingsMenu* m = menu_.get();
    return m && m->object().activeInHierarchy() && !m->object().destroyRequested() ? m : nullptr;
}

void SettingsScreenHost::Open() {
    if (shown()) return;
    auto screen = assets_.Load<engine::data::Template>(kSettingsScreenTemplate);
    if (!screen) {  // the data was checked when the session opened: only a changed file gets here
        engine::log::Warn("settings screen: " + screen.error().message);
        return;
    }
    engine::SceneObject& root = engine::data::Instantiate(world_, *screen.value());
    SettingsMenu* m = root.GetComponent<SettingsMenu>();
    if (!m) {
        engine::log::Warn(std::string("settings screen: ") + kSettingsScreenTemplate +
                          ": expected a SettingsMenu on its root");
        // The template is already instantiated by now; without this its objects would stay in the
        // world with no handle to close them by.
        world_.Destroy(root);
        return;
    }
    m->SetKeyNames(KeyDisplayName);
    m->ShowKeys(keyboard_);
    menu_ = engine::HandleTo(m);
}

// Harmless when nothing is open: menu() is null and only the handle is cleared.
void SettingsScreenHost::Close() {
    if (SettingsMenu* m = menu()) m->Close();
    menu_ = {};
}

}  // namespace app
