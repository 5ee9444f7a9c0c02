#pragma once
// SoundDesign: one sound effect as designer data (assets/sounds/*.json, type "Sound"), made by
// the synthesiser (synth.h) rather than recorded. Every duration is in seconds, every frequency
// in hertz; the sound lasts attack + sustain + decay.
//
//   { "type": "Sound", "wave": "Square", "attack": 0.005, "sustain": 0.05, "decay": 0.2,
//     "frequency": 520, "slide": -1.5, "duty": 0.3, "lowPass": 6000, "volume": 0.7 }
//
//   wave         Square, Saw, Sine or Noise
//   attack       rise from silence to full level
//   sustain      time held at full level (raised by `punch` at its start, falling back to full)
//   decay        fall from full level to silence
//   punch        0..1: extra level at the start of the sustain (a percussive edge)
//   frequency    the base pitch (for noise: how often a new random value is drawn, twice a cycle)
//   slide        pitch change in octaves per second (negative falls)
//   deltaSlide   change of `slide` in octaves per second per second
//   vibratoDepth pitch wobble in semitones either side; vibratoSpeed its rate in hertz
//   arpeggio     steps [{ "at": seconds from the start, "ratio": pitch multiple of the base }]: the
//                pitch jumps to base * ratio at each step (a jingle's notes), in time order
//   duty         square wave's high share of a cycle, 0.05..0.95; dutySweep its change per second
//   lowPass      cutoff of a one-pole low-pass filter (at least 20000: none)
//   highPass     cutoff of a one-pole high-pass filter (0: none)
//   volume       the rendered peak, 0..0.89 (-1 dBFS): the synthesiser scales its output so that
//                its loudest sample is exactly this
//
// The range checks keep every designed pitch audible and below half the sample rate, so the
// wave never folds back into a different note.

#include "engine/data/registry.h"

#include <vector>

namespace engine::audio {

enum class Wave { Square, Saw, Sine, Noise };

struct ArpeggioStep {
    float at = 0.0f;     // seconds from the start
    float ratio = 1.0f;  // multiple of the base frequency from then on
};

struct SoundDesign {
    Wave wave = Wave::Square;
    float attack = 0.0f;
    float sustain = 0.1f;
    float decay = 0.1f;
    float punch = 0.0f;
    float frequency = 440.0f;
    float slide = 0.0f;
    float deltaSlide = 0.0f;
    float vibratoDepth = 0.0f;
    float vibratoSpeed = 0.0f;
    std::vector<ArpeggioStep> arpeggio;
    float duty = 0.5f;
    float dutySweep = 0.0f;
    float lowPass = 20000.0f;
    float highPass = 0.0f;
    float volume = 0.5f;

    float length() const { return attack + sustain + decay; }
};

// The loudest peak a sound may be designed for: -1 dBFS.
inline constexpr float kMaxSoundPeak = 0.89f;
// Pitch limits: the lowest designed pitch, and the highest (well below 24 kHz, half the rate).
inline constexpr float kMinFrequency = 20.0f;
inline constexpr float kMaxFrequency = 12000.0f;
// The longest sound (a jingle); the mixer holds whole sounds in memory.
inline constexpr float kMaxSoundSeconds = 10.0f;

// Registers "Sound" and its "ArpeggioStep" struct.
void RegisterSoundTypes(data::Registry& r);

}  // namespace engine::audio
