#include "engine/audio/audio_settings.h"

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

#include <string>

namespace engine::audio {
namespace {

// The stored value of `key` when it lies in [low, high]; otherwise a warning, and the default is
// stored in its place.
int Checked(Preferences& p, const char* key, int low, int high, int fallback, const char* expected) {
    if (!p.HasKey(key)) return fallback;
    const int v = p.GetInt(key);
    if (v >= low && v <= high) return v;
    log::Warn("preferences file " + p.file().string() + ": /" + key + ": expected " + expected + ", got " +
              std::to_string(v) + "; using " + std::to_string(fallback));
    (void)p.SetInt(key, fallback);
    return fallback;
}

}  // namespace

AudioSettings ReadAudioSettings(Preferences& p) {
    const AudioSettings defaults;
    AudioSettings s;
    s.effectsVolume = Checked(p, kEffectsVolumeKey, 0, 100, defaults.effectsVolume, "a volume from 0 to 100");
    s.interfaceVolume = Checked(p, kInterfaceVolumeKey, 0, 100, defaults.interfaceVolume, "a volume from 0 to 100");
    s.muted = Checked(p, kMutedKey, 0, 1, defaults.muted ? 1 : 0, "0 or 1") == 1;
    s.vibration = Checked(p, kVibrationKey, 0, 1, defaults.vibration ? 1 : 0, "0 or 1") == 1;
    return s;
}

bool StoreAudioSettings(Preferences& p, const AudioSettings& s) {
    bool ok = p.SetInt(kEffectsVolumeKey, s.effectsVolume);
    ok = p.SetInt(kInterfaceVolumeKey, s.interfaceVolume) && ok;
    ok = p.SetInt(kMutedKey, s.muted ? 1 : 0) && ok;
    return p.SetInt(kVibrationKey, s.vibration ? 1 : 0) && ok;
}

void ApplyAudioSettings(const AudioSettings& s, Mixer& mixer) {
    mixer.SetBusVolume(Bus::Effects, static_cast<float>(s.effectsVolume) / 100.0f);
    mixer.SetBusVolume(Bus::Interface, static_cast<float>(s.interfaceVolume) / 100.0f);
    mixer.SetMuted(s.muted);
}

}  // namespace engine::audio
