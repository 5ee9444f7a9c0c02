#pragma once
// PlayerSettingsStore: the player's settings of a running program, read from the preferences
// store at construction and written back at every change. It is the service (engine::Services)
// that presentation reads: the HUD's text size, the sides' palette, reduced motion. A change
// applies at once: `changed` runs before Set returns, and `revision` counts the changes for
// readers that look once a frame instead of listening.

#include "engine/core/event.h"
#include "engine/core/preferences.h"
#include "game/settings/player_settings.h"

class PlayerSettingsStore {
  public:
    // Reads (and checks) the settings in `preferences`, which must outlive this object.
    explicit PlayerSettingsStore(engine::Preferences& preferences)
        : preferences_(preferences), current_(ReadPlayerSettings(preferences)) {}
    PlayerSettingsStore(const PlayerSettingsStore&) = delete;
    PlayerSettingsStore& operator=(const PlayerSettingsStore&) = delete;

    const PlayerSettings& current() const { return current_; }
    unsigned revision() const { return revision_; }
    // Stores `settings` (kept in memory when the file cannot be written: the store warned) and
    // raises `changed`, even when the write failed: the game plays on with what was chosen.
    bool Set(const PlayerSettings& settings);

    engine::Event<const PlayerSettings&> changed;

  private:
    engine::Preferences& preferences_;
    PlayerSettings current_;
    unsigned revision_ = 0;
};

// The running program's settings, or the defaults where none are registered (headless runs).
const PlayerSettings& CurrentPlayerSettings();
