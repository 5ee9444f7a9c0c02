#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::audio {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kPitchStep = 8;  // samples between two readings of the pitch curve

// Softens the jump of a square or saw edge over one sample either side of it (a band-limited
// step), so that high notes do not alias into other tones. `t` is the phase in cycles (0..1),
// `dt` the phase advance per sample.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The level of the envelope `seconds` after the start: a linear rise, the sustain (with its punch
// falling away), then a fall that slows towards silence.
double Envelope(const SoundDesign& d, double seconds) {
    if (seconds < d.attack) return seconds / d.attack;
    seconds -= d.attack;
    if (seconds < d.sustain) return 1.0 + d.punch * (1.0 - seconds / d.sustain);
    seconds -= d.sustain;
    if (d.decay <= 0.0f || seconds >= d.decay) return 0.0;
    const double left = 1.0 - seconds / d.decay;
    return left * left;
}

// A fixed-seed generator for the noise wave (xorshift32): the same sound on every run.
struct NoiseSource {
    std::uint32_t state = 0x2545f491u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

double OnePoleCoefficient(double cutoff) { return 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate); }

}  // namespace

int DesignedFrames(const SoundDesign& design) {
    return static_cast<int>(std::lround(static_cast<double>(design.length()) * kSampleRate));
}

float PitchAt(const SoundDesign& d, float seconds) {
    double ratio = 1.0;
    for (const ArpeggioStep& step : d.arpeggio)
        if (seconds >= step.at) ratio = step.ratio;
    const double t = seconds;
    const double octaves = d.slide * t + 0.5 * d.deltaSlide * t * t;
    const double vibrato = d.vibratoDepth / 12.0 * std::sin(kTwoPi * d.vibratoSpeed * t);
    return static_cast<float>(d.frequency * ratio * std::exp2(octaves + vibrato));
}

PitchBand DesignedBand(const SoundDesign& design) {
    PitchBand band{PitchAt(design, 0.0f), PitchAt(design, 0.0f)};
    const int steps = static_cast<int>(design.length() * 1000.0f);
    for (int i = 1; i <= steps; ++i) {
        const float f = PitchAt(design, static_cast<float>(i) / 1000.0f);
        band.low = std::min(band.low, f);
        band.high = std::max(band.high, f);
    }
    return band;
}

std::vector<float> Synthesise(const SoundDesign& d) {
    const int frames = DesignedFrames(d);
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)));
    NoiseSource noise;
    double phase = 0.0;  // cycles, 0..1
    double noiseValue = noise.Next();
    const bool lowPass = d.lowPass < 20000.0f;
    const bool highPass = d.highPass > 0.0f;
    const double lowA = OnePoleCoefficient(d.lowPass), highA = OnePoleCoefficient(d.highPass);
    double low = 0.0, highLow = 0.0;  // filter states
    double peak = 0.0;
    double dt = 0.0;  // the phase advance per sample
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch curve is smooth (an arpeggio step lands within a sixth of a millisecond):
        // following it every 8 samples sounds the same and halves the start-up's synthesis.
        if (i % kPitchStep == 0) dt = PitchAt(d, static_cast<float>(t)) / kSampleRate;
        double v = 0.0;
        switch (d.wave) {
            case Wave::Square: {
                const double duty = std::clamp(d.duty + d.dutySweep * t, 0.05, 0.95);
                v = phase < duty ? 1.0 : -1.0;
                v += PolyBlep(phase, dt);
                v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                break;
            }
            case Wave::Saw:
                v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Noise:
                v = noiseValue;
                break;
        }
        const double before = phase;
        phase += dt;
        if (d.wave == Wave::Noise && (phase >= 1.0 || (before < 0.5 && phase >= 0.5))) noiseValue = noise.Next();
        phase -= std::floor(phase);
        if (lowPass) v = low += lowA * (v - low);
        if (highPass) {
            highLow += highA * (v - highLow);
            v -= highLow;
        }
        v *= Envelope(d, t);
        out[static_cast<std::size_t>(i)] = static_cast<float>(v);
        peak = std::max(peak, std::abs(v));
    }
    const double gain = peak > 0.0 ? d.volume / peak : 0.0;
    for (float& s : out) s = static_cast<float>(s * gain);
    return out;
}

}  // namespace engine::audio
