/*
 * Each change updates the settings and the revision before `changed` runs, so listeners already
 * see the new state; a run's mute is laid over the stored settings and never written into them.
 */
#include "game/settings/player_settings_store.h"

#include "engine/core/services.h"

bool PlayerSettingsStore::Set(const PlayerSettings& settings) {
    current_ = settings;
    ++revision_;
    const bool stored = StorePlayerSettings(preferences_, settings);
    changed.Invoke(current_);
    return stored;
}

void PlayerSettingsStore::MuteForThisRun() {
    runMuted_ = true;
    ++revision_;
    changed.Invoke(current_);
}

engine::audio::AudioSettings PlayerSettingsStore::heard() const {
    engine::audio::AudioSettings audio = current_.audio;
    audio.muted = muted();
    return audio;
}

bool PlayerSettingsStore::SetMuted(bool muted) {
    // Cleared before Set, so that listeners of `changed` already get the player's choice from
    // muted() and heard().
    runMuted_ = false;
    PlayerSettings chosen = current_;
    chosen.audio.muted = muted;
    return Set(chosen);
}

const PlayerSettings& CurrentPlayerSettings() {
    static const PlayerSettings kDefaults;
    const PlayerSettingsStore* store = engine::Services::Find<PlayerSettingsStore>();
    return store ? store->current() : kDefaults;
}
