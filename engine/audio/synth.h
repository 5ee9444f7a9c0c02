#pragma once
// The synthesiser: renders a SoundDesign (sound_design.h) into mono samples once, so that
// playing a sound later costs a mixer voice and no synthesis. Rendering is deterministic (the
// noise wave draws from a fixed seed): the same design gives the same samples on every run.

#include "engine/audio/sound_design.h"

#include <vector>

namespace engine::audio {

// Every buffer, the mixer and the audio device run at this rate.
inline constexpr int kSampleRate = 48000;

// The design's length in samples at kSampleRate (attack + sustain + decay, rounded).
int DesignedFrames(const SoundDesign& design);

// The pitch in hertz `seconds` after the start: base frequency, arpeggio step, slide and
// vibrato together (what the oscillator follows).
float PitchAt(const SoundDesign& design, float seconds);

// The lowest and highest pitch over the sound's length (sampled every millisecond): the band
// its dominant frequency lies in for a tonal wave.
struct PitchBand {
    float low = 0.0f, high = 0.0f;
};
PitchBand DesignedBand(const SoundDesign& design);

// Mono samples in -1..1 whose peak is exactly design.volume (silence for a volume of 0).
std::vector<float> Synthesise(const SoundDesign& design);

}  // namespace engine::audio
