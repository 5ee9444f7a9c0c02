#include "engine/audio/sound_design.h"

#include "engine/audio/synth.h"

#include <string>
#include <utility>

namespace engine::audio {

using data::Checker;

namespace {

std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void CheckSound(const SoundDesign& d, Checker& c) {
    for (auto [name, v] : {std::pair{"/attack", d.attack}, {"/sustain", d.sustain}, {"/decay", d.decay}})
        if (v < 0.0f) c.Fail(name, "a duration of 0 seconds or more");
    const float length = d.length();
    if (length <= 0.0f || length > kMaxSoundSeconds)
        c.Fail("/sustain", "attack + sustain + decay above 0 and at most " + Number(kMaxSoundSeconds) + " seconds");
    if (d.punch < 0.0f || d.punch > 1.0f) c.Fail("/punch", "a number from 0 to 1");
    if (d.frequency < kMinFrequency || d.frequency > kMaxFrequency)
        c.Fail("/frequency", "a frequency from " + Number(kMinFrequency) + " to " + Number(kMaxFrequency) + " Hz");
    if (d.vibratoDepth < 0.0f || d.vibratoDepth > 12.0f) c.Fail("/vibratoDepth", "0 to 12 semitones");
    if (d.vibratoSpeed < 0.0f || d.vibratoSpeed > 100.0f) c.Fail("/vibratoSpeed", "0 to 100 Hz");
    float previous = 0.0f;
    for (std::size_t i = 0; i < d.arpeggio.size(); ++i) {
        const ArpeggioStep& step = d.arpeggio[i];
        const std::string at = "/arpeggio/" + std::to_string(i);
        if (step.at < previous || step.at > length)
            c.Fail(at + "/at", "a time within the sound's length, not before the step above it");
        if (step.ratio < 0.0625f || step.ratio > 16.0f) c.Fail(at + "/ratio", "a pitch multiple from 0.0625 to 16");
        previous = step.at;
    }
    if (d.duty < 0.05f || d.duty > 0.95f) c.Fail("/duty", "a share of a cycle from 0.05 to 0.95");
    if (d.lowPass < kMinFrequency) c.Fail("/lowPass", "a cutoff of at least " + Number(kMinFrequency) + " Hz");
    if (d.highPass < 0.0f || d.highPass > kMaxFrequency)
        c.Fail("/highPass", "a cutoff from 0 to " + Number(kMaxFrequency) + " Hz");
    if (d.volume < 0.0f || d.volume > kMaxSoundPeak)
        c.Fail("/volume", "a peak level from 0 to " + Number(kMaxSoundPeak) + " (-1 dBFS)");
    if (c.failed()) return;
    // The whole pitch curve stays audible and clear of the sample rate's limit.
    const PitchBand band = DesignedBand(d);
    if (band.low < kMinFrequency || band.high > kMaxFrequency)
        c.Fail("/slide", "a slide, vibrato and arpeggio that keep the pitch from " + Number(kMinFrequency) + " to " +
                             Number(kMaxFrequency) + " Hz over the whole sound (it reaches " + Number(band.low) +
                             " to " + Number(band.high) + " Hz)");
}

}  // namespace

void RegisterSoundTypes(data::Registry& r) {
    r.Struct<ArpeggioStep>("ArpeggioStep").Field("at", &ArpeggioStep::at).Field("ratio", &ArpeggioStep::ratio);
    r.Asset<SoundDesign>("Sound")
        .Field("wave", &SoundDesign::wave)
        .Field("attack", &SoundDesign::attack)
        .Field("sustain", &SoundDesign::sustain)
        .Field("decay", &SoundDesign::decay)
        .Field("punch", &SoundDesign::punch)
        .Field("frequency", &SoundDesign::frequency)
        .Field("slide", &SoundDesign::slide)
        .Field("deltaSlide", &SoundDesign::deltaSlide)
        .Field("vibratoDepth", &SoundDesign::vibratoDepth)
        .Field("vibratoSpeed", &SoundDesign::vibratoSpeed)
        .Field("arpeggio", &SoundDesign::arpeggio)
        .Field("duty", &SoundDesign::duty)
        .Field("dutySweep", &SoundDesign::dutySweep)
        .Field("lowPass", &SoundDesign::lowPass)
        .Field("highPass", &SoundDesign::highPass)
        .Field("volume", &SoundDesign::volume)
        .Check(CheckSound);
}

}  // namespace engine::audio
