#pragma once
// SoundOutput: what `play` hears and feels. Every designed sound of the assets is rendered once
// at construction; the mixer plays on SDL's audio device (without one: a single warning, and the
// game plays silently); the world's sound cues reach the mixer and the haptics every frame, placed
// around the camera's target; interface buttons click. Volumes, mute and vibration come from the
// preferences store (checked on read); ToggleMute stores the new state.

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sdl_haptics.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_player.h"
#include "engine/core/event.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"

#include <memory>
#include <string>

namespace app {

class SoundOutput {
  public:
    struct Options {
        bool openDevice = true;   // false: no audio device, no haptics (fixed-step offscreen play)
        bool startMuted = false;  // `play --mute`: muted for this run (not stored)
        std::string audioDriver;  // an SDL audio driver by name ("disk" in tests); empty: SDL's choice
    };
    SoundOutput(engine::World& world, engine::data::AssetDatabase& assets, engine::Preferences& preferences,
                Options options);
    // Detaches from the world and closes the device before the sounds go.
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void ToggleMute();
    // The player's new volumes, mute and vibration, at once (the settings screen stored them).
    void Apply(const engine::audio::AudioSettings& settings);
    bool muted() const { return settings_.muted; }
    bool hasDevice() const { return device_ != nullptr; }
    const engine::audio::Mixer& mixer() const { return mixer_; }

  private:
    engine::audio::Listener CurrentListener() const;

    engine::World& world_;
    engine::Preferences& preferences_;
    engine::audio::AudioSettings settings_;
    engine::audio::SoundBank bank_;
    engine::audio::Mixer mixer_;
    std::unique_ptr<engine::audio::SdlHaptics> haptics_;
    std::unique_ptr<engine::audio::SoundPlayer> player_;
    engine::SubscriptionId clickSubscription_ = 0;
    std::unique_ptr<engine::audio::AudioDevice> device_;  // last: closed first
};

}  // namespace app
