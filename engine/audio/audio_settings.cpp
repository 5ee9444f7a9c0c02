/*
 * Moves the player's audio settings between the preferences store, the AudioSettings struct and
 * the mixer. Reading takes its fallbacks from a default-constructed struct, so the defaults are
 * set in one place.
 */
#include "engine/audio/audio_settings.h"

#include "engine/audio/mixer.h"

namespace engine::audio {

AudioSettings ReadAudioSettings(Preferences& p) {
    const AudioSettings defaults;
    AudioSettings s;
    s.effectsVolume = ReadCheckedInt(p, kEffectsVolumeKey, 0, 100, defaults.effectsVolume, "a volume from 0 to 100");
    s.interfaceVolume =
        ReadCheckedInt(p, kInterfaceVolumeKey, 0, 100, defaults.interfaceVolume, "a volume from 0 to 100");
    // Flags are stored as integers limited to 0 and 1.
    s.muted = ReadCheckedInt(p, kMutedKey, 0, 1, defaults.muted ? 1 : 0, "0 or 1") == 1;
    s.vibration = ReadCheckedInt(p, kVibrationKey, 0, 1, defaults.vibration ? 1 : 0, "0 or 1") == 1;
    return s;
}

bool StoreAudioSettings(Preferences& p, const AudioSettings& s) {
    // All four values go in one SetInts call, whose result is returned.
    return p.SetInts({{kEffectsVolumeKey, s.effectsVolume},
                      {kInterfaceVolumeKey, s.interfaceVolume},
                      {kMutedKey, s.muted ? 1 : 0},
                      {kVibrationKey, s.vibration ? 1 : 0}});
}

void ApplyAudioSettings(const AudioSettings& s, Mixer& mixer) {
    // Percent becomes a level from 0 to 1: 80 gives 0.8. Vibration has no mixer level and is not
    // applied here.
    mixer.SetBusVolume(Bus::Effects, static_cast<float>(s.effectsVolume) / 100.0f);
    mixer.SetBusVolume(Bus::Interface, static_cast<float>(s.interfaceVolume) / 100.0f);
    mixer.SetMuted(s.muted);
}

}  // namespace engine::audio
