/*
 * Connects a world's sound cues and button clicks to a mixer, an audio device and haptics. The
 * constructor applies the stored settings, builds the player over mixer, bank and haptics, then
 * hooks it into the world; the destructor unhooks it before closing the device. In between, the
 * player asks CurrentListener where the sound is heard from. One settings_ copy holds the state
 * that muting and Apply change.
 */
#include "sound_output.h"

#include "engine/audio/cue_queue.h"
#include "engine/camera/follow_camera_rig.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/sound/sound_events.h"

namespace app {

SoundOutput::SoundOutput(engine::World& world, engine::data::AssetDatabase& assets, engine::Preferences& preferences,
                         Options options)
    : world_(world),
      preferences_(preferences),
      settings_(engine::audio::ReadAudioSettings(preferences)),
      bank_(assets.FindAll<engine::audio::SoundDesign>()) {
    // Changes only the copy in memory, so the stored preference stays as it was.
    if (options.startMuted) settings_.muted = true;
    engine::audio::ApplyAudioSettings(settings_, mixer_);
    if (options.openDevice) {
        auto device = engine::audio::AudioDevice::Open(mixer_, options.audioDriver);
        if (device)
            device_ = std::move(device.value());
        else
            engine::log::Warn("play: " + device.error().message + "; playing without sound");
        // Created whether or not the audio device opened: a machine without sound can still
        // vibrate.
        haptics_ = std::make_unique<engine::audio::SdlHaptics>();
    }
    // Built after the haptics, since it takes their plain pointer, which is null when openDevice
    // is false.
    player_ = std::make_unique<engine::audio::SoundPlayer>(mixer_, bank_, haptics_.get());
    player_->SetVibration(settings_.vibration);
    if (const auto events = SoundEvents::Instance()) player_->SetDistances(events->NearDistance, events->FarDistance);
    player_->SetListenerSource([this] { return CurrentListener(); });
    world_.System<engine::audio::CueQueue>().SetSink(player_.get());
    clickSubscription_ = world_.System<engine::ui::UiSystem>().buttonClicked.Subscribe(
        [this] { PlaySound(world_, SoundEvent::ButtonPress); });
}

// Uses FindSystem, since either system may be absent by now. The cue queue lets go of the player
// before the player is destroyed.
SoundOutput::~SoundOutput() {
    if (auto* ui = world_.FindSystem<engine::ui::UiSystem>()) ui->buttonClicked.Unsubscribe(clickSubscription_);
    if (auto* queue = world_.FindSystem<engine::audio::CueQueue>()) queue->SetSink(nullptr);
    device_.reset();  // no callback runs from here on
}

void SoundOutput::ToggleMute() {
    settings_.muted = !settings_.muted;
    mixer_.SetMuted(settings_.muted);
    (void)preferences_.SetInt(engine::audio::kMutedKey, settings_.muted ? 1 : 0);  // a failure is reported
}

void SoundOutput::Apply(const engine::audio::AudioSettings& settings) {
    settings_ = settings;
    engine::audio::ApplyAudioSettings(settings_, mixer_);
    player_->SetVibration(settings_.vibration);
}

// Worked out anew at each call, so it follows camera changes. Without a main camera the default
// listener is returned.
engine::audio::Listener SoundOutput::CurrentListener() const {
    engine::audio::Listener listener;
    const engine::render::Camera* camera = engine::render::Camera::Main(world_);
    if (!camera) return listener;
    const engine::render::CameraView view = camera->View();
    const glm::vec2 screen = world_.System<engine::ui::UiSystem>().screenSize();
    // A screen of 1920 by 1080 gives an aspect of about 1.78; a height of zero would divide by
    // zero, so 1 is used.
    listener.worldToClip = view.Projection(screen.y > 0.0f ? screen.x / screen.y : 1.0f) * view.View();
    const engine::FollowCameraRig* rig = engine::FollowCameraRig::Find(world_);
    const engine::SceneObject* target = rig ? rig->Follow.get() : nullptr;
    // Without a rig or a followed object, the camera's own position stands in for the target.
    listener.target = target ? target->placement().position() : view.position;
    return listener;
}

}  // namespace app
