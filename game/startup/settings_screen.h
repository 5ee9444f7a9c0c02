#pragma once
// SettingsScreen: the one way into the settings screen, from wherever a player asks for it (the
// home screen's Settings button, the pause overlay). Whoever builds the screen implements this
// interface and registers it as a service (engine::Services::Set, or an engine::ServiceScope) for
// as long as it can open; everyone else only calls OpenSettingsScreen.
//
// The screen opens over whatever shows now, takes the player's input while it shows and closes
// itself (its Close button, Escape), handing back to what was there. Until a screen is
// registered there is nothing to open: the Settings buttons are not shown
// (SettingsScreenAvailable) and OpenSettingsScreen does nothing.

#include "engine/core/services.h"

class SettingsScreen {
  public:
    virtual ~SettingsScreen() = default;
    // Shows the screen; opening it while it shows does nothing.
    virtual void Open() = 0;
    virtual bool shown() const = 0;
};

inline bool SettingsScreenAvailable() { return engine::Services::Find<SettingsScreen>() != nullptr; }

// Opens the registered settings screen; false, with nothing opened, when none is registered.
inline bool OpenSettingsScreen() {
    SettingsScreen* screen = engine::Services::Find<SettingsScreen>();
    if (!screen) return false;
    screen->Open();
    return true;
}
