#pragma once
// SoundPlayer: the program's cue sink (cue_queue.h). Each frame's cues become mixer voices from
// the sound bank and haptic pulses:
//   - a positional cue is quieter the further it is from the listener's target (full within
//     `nearDistance`, falling with the square of the remaining way to silence at `farDistance`)
//     and panned by where it lies across the screen (the left edge fully left);
//   - a loop cue starts its sound under the key it names (once: a second start of a key that
//     plays is ignored) and its stop fades that voice out; at most kMaxLoops at once;
//   - a binding's pulse goes to the haptics device while vibration is on.
// Game thread only. Nothing here allocates after construction.

#include "engine/audio/cue_queue.h"
#include "engine/audio/haptics.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <functional>

namespace engine::audio {

// Where sounds are heard from: the camera's target, and the camera's world-to-clip transform
// (projection * view) for the pan.
struct Listener {
    glm::vec3 target{0.0f};
    glm::mat4 worldToClip{1.0f};
};

class SoundPlayer : public CueSink {
  public:
    static constexpr int kMaxLoops = 16;

    // `haptics` may be null (no device). The bank and mixer must outlive the player.
    SoundPlayer(Mixer& mixer, const SoundBank& bank, Haptics* haptics);

    // Asked once per delivered frame; none: every cue is heard as if at the target.
    void SetListenerSource(std::function<Listener()> source) { listenerSource_ = std::move(source); }
    void SetDistances(float nearDistance, float farDistance);
    void SetVibration(bool on) { vibration_ = on; }
    bool vibration() const { return vibration_; }

    // Plays a binding now, outside any world (the interface's own sounds).
    void Play(const CueBinding& binding);

    void Deliver(std::span<const Cue> cues) override;
    void StopLoops() override;
    // Through the master volume (ramped: no click).
    void SetPaused(bool paused) override;

    // The gain and pan a positional sound at `where` gets (for tests and the above).
    struct Placement {
        float gain, pan;
    };
    Placement Place(const Listener& listener, const glm::vec3& where) const;

  private:
    struct Loop {
        std::uintptr_t key = 0;  // 0: free
        VoiceId voice = 0;
    };
    void Handle(const Cue& cue, const Listener* listener);

    Mixer& mixer_;
    const SoundBank& bank_;
    Haptics* haptics_;
    std::function<Listener()> listenerSource_;
    float near_ = 6.0f, far_ = 45.0f;  // metres
    bool vibration_ = true;
    std::array<Loop, kMaxLoops> loops_{};
};

}  // namespace engine::audio
