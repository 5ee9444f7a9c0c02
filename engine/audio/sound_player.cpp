/*
 * Turns cues into mixer voices and haptic pulses. Deliver reads the listener once per batch and
 * passes each bound cue to Handle, which stops a loop, plays a one-shot or claims a loop slot. A
 * slot pairs a key with a voice id, so a later stop can find the voice.
 */
#include "engine/audio/sound_player.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <algorithm>

namespace engine::audio {

SoundPlayer::SoundPlayer(Mixer& mixer, const SoundBank& bank, Haptics* haptics)
    : mixer_(mixer), bank_(bank), haptics_(haptics) {}

void SoundPlayer::SetDistances(float nearDistance, float farDistance) {
    near_ = std::max(0.0f, nearDistance);
    // Keeps the divisor in Place above zero when both distances are equal: 5 and 5 give 5.01 for
    // far.
    far_ = std::max(near_ + 0.01f, farDistance);
}

SoundPlayer::Placement SoundPlayer::Place(const Listener& listener, const glm::vec3& where) const {
    const float distance = glm::distance(listener.target, where);
    // With near 6 and far 45, a distance of 25.5 leaves 0.5, which squares to a gain of 0.25.
    const float left = 1.0f - std::clamp((distance - near_) / (far_ - near_), 0.0f, 1.0f);
    const glm::vec4 clip = listener.worldToClip * glm::vec4(where, 1.0f);
    const float pan = clip.w > 1e-4f ? std::clamp(clip.x / clip.w, -1.0f, 1.0f) : 0.0f;
    return {left * left, pan};
}

void SoundPlayer::Play(const CueBinding& binding) { Handle({.binding = &binding}, nullptr); }

void SoundPlayer::Handle(const Cue& cue, const Listener* listener) {
    const CueBinding& b = *cue.binding;
    if (cue.kind == Cue::Kind::StopLoop) {
        for (Loop& l : loops_)
            if (l.key == cue.loopKey) {
                mixer_.Stop(l.voice);
                l = {};
            }
        return;
    }
    // Comes before the sound lookup, so a binding without a rendered sound still pulses.
    if (haptics_ && vibration_ && b.pulse.strength > 0.0f) haptics_->Pulse(b.pulse.strength, b.pulse.seconds);
    const SoundBuffer buffer = bank_.Find(b.sound.get());
    if (!buffer.samples) return;
    Placement at{1.0f, 0.0f};
    if (b.positional && listener) at = Place(*listener, cue.position);
    if (cue.kind == Cue::Kind::Play) {
        (void)mixer_.Play({buffer.samples, buffer.frames, /*loop=*/false}, b.bus, b.volume * at.gain, at.pan);
        return;
    }
    Loop* free = nullptr;
    for (Loop& l : loops_) {
        if (l.key == cue.loopKey) return;  // already playing
        // The scan goes on after a free slot is found, since the key may be held further along.
        if (l.key == 0 && !free) free = &l;
    }
    if (!free) return;
    const VoiceId voice =
        mixer_.Play({buffer.samples, buffer.frames, /*loop=*/true}, b.bus, b.volume * at.gain, at.pan);
    // A refused Play returns 0 and leaves the slot free, so a later start of the key can try
    // again.
    if (voice != 0) *free = {cue.loopKey, voice};
}

void SoundPlayer::Deliver(std::span<const Cue> cues) {
    Listener listener;
    const bool placed = static_cast<bool>(listenerSource_);
    if (placed) listener = listenerSource_();
    for (const Cue& cue : cues)
        if (cue.binding) Handle(cue, placed ? &listener : nullptr);
}

void SoundPlayer::SetPaused(bool paused) { mixer_.SetMasterVolume(paused ? 0.0f : 1.0f); }

void SoundPlayer::StopLoops() {
    for (Loop& l : loops_)
        if (l.key != 0) {
            mixer_.Stop(l.voice);
            l = {};
        }
}

}  // namespace engine::audio
