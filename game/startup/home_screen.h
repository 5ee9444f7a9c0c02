#pragma once
// HomeScreen: the screen a player sees before the first match and after leaving one from the
// pause overlay: the game's name, a big Play button, the level the next match plays and a
// Settings button (and, where the program can end itself, Quit). It is the home scene's own
// component; its buttons are bound to its operations in scene data:
//
//   Play          loads the start-up scene (build index 0), which goes on to the match as
//                 every match does
//   OpenSettings  opens the settings screen (settings_screen.h)
//   Quit          ends the program (the world quits; the frame loop stops)
//
// On start it writes "Level N" into `LevelLabel` (N counted from 1: the stored "Level" + 1, the
// level the next match plays), and hides `SettingsButton` while no settings screen can open.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

#include <cstdint>
#include <string>

class HomeScreen : public engine::Component {
  public:
    static constexpr int kStartupSceneIndex = 0;

    engine::Handle<engine::ui::Label> LevelLabel;
    engine::Handle<engine::ui::Button> SettingsButton;

    void Play();
    void OpenSettings();
    void Quit();

    // "Level 1" for a stored level of 0; a damaged (negative) store reads as the first level,
    // as the game root plays it.
    static std::string LevelText(std::int32_t storedLevel);

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
};
