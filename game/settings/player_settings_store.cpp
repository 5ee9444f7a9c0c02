#include "game/settings/player_settings_store.h"

#include "engine/core/services.h"

bool PlayerSettingsStore::Set(const PlayerSettings& settings) {
    current_ = settings;
    ++revision_;
    const bool stored = StorePlayerSettings(preferences_, settings);
    changed.Invoke(current_);
    return stored;
}

const PlayerSettings& CurrentPlayerSettings() {
    static const PlayerSettings kDefaults;
    const PlayerSettingsStore* store = engine::Services::Find<PlayerSettingsStore>();
    return store ? store->current() : kDefaults;
}
