#pragma once
// PlayerSettingsStore: the player's settings of a running program, read from the preferences
// store at construction and written back at every change. It is the service (engine::Services)
// that presentation reads: the HUD's text size, the sides' palette, reduced motion. A change
// applies at once: `changed` runs before Set returns, and `revision` counts the changes for
// readers that look once a frame instead of listening.
//
// A run can be muted without storing it (`play --mute`): current() keeps what is stored, muted()
// and heard() tell what the player hears, and the settings screen shows both. The player's own
// mute choice (SetMuted) ends the run's mute and is stored like any other setting.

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

    // Mutes this run only: nothing is written, and the other settings keep being stored as chosen.
    void MuteForThisRun();
    bool mutedForThisRun() const { return runMuted_; }
    // Whether the sound is off: stored so, or for this run.
    bool muted() const { return current_.audio.muted || runMuted_; }
    // The sound settings to play with: the stored ones, muted where this run is.
    engine::audio::AudioSettings heard() const;
    // The player's mute choice: stored (Set), and it ends this run's mute.
    bool SetMuted(bool muted);

    engine::Event<const PlayerSettings&> changed;

  private:
    engine::Preferences& preferences_;
    PlayerSettings current_;
    unsigned revision_ = 0;
    bool runMuted_ = false;
};

// The running program's settings, or the defaults where none are registered (headless runs).
const PlayerSettings& CurrentPlayerSettings();
