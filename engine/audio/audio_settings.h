#pragma once
// The player's sound and vibration settings, kept in the preferences store (preferences.h):
//   "EffectsVolume", "InterfaceVolume"  percent, 0..100 (default 100)
//   "Muted"                             0 or 1 (default 0)
//   "Vibration"                         0 or 1 (default 1: haptic pulses on)
// A stored value outside its range is warned about (file, key, what was expected) and replaced by
// its default, in memory and in the file.

#include "engine/core/preferences.h"

namespace engine::audio {

inline constexpr const char* kEffectsVolumeKey = "EffectsVolume";
inline constexpr const char* kInterfaceVolumeKey = "InterfaceVolume";
inline constexpr const char* kMutedKey = "Muted";
inline constexpr const char* kVibrationKey = "Vibration";

struct AudioSettings {
    int effectsVolume = 100;    // percent
    int interfaceVolume = 100;  // percent
    bool muted = false;
    bool vibration = true;
};

AudioSettings ReadAudioSettings(Preferences& preferences);
// Stores every setting; false when the file could not be written (the store reported why).
bool StoreAudioSettings(Preferences& preferences, const AudioSettings& settings);

class Mixer;
// The volumes and mute as mixer levels.
void ApplyAudioSettings(const AudioSettings& settings, Mixer& mixer);

}  // namespace engine::audio
