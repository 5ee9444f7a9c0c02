/*
 * Registers the sound types with the data registry, giving numeric fields a range, and adds a
 * check for rules that span several fields. CheckSound tests the total length, then the arpeggio's
 * times against it, and samples the pitch curve only if nothing has failed so far. Each failure
 * names a field's path and states what is accepted there.
 */
#include "engine/audio/sound_design.h"

#include "engine/audio/synth.h"

#include <string>
#include <utility>

namespace engine::audio {

using data::Checker;
using data::Range;

namespace {

// Trims the six decimals that std::to_string writes: 10.000000 becomes "10." and then 10, while
// 0.500000 becomes 0.5.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The ranges of single fields are on their registration; these are the rules between fields.
void CheckSound(const SoundDesign& d, Checker& c) {
    const float length = d.length();
    // Each duration may reach 10 seconds by itself, so the sum needs its own limit: 4 + 4 + 4
    // passes field by field but fails here at 12.
    if (length <= 0.0f || length > kMaxSoundSeconds)
        c.Fail("/sustain", "attack + sustain + decay above 0 and at most " + Number(kMaxSoundSeconds) + " seconds");
    float previous = 0.0f;
    for (std::size_t i = 0; i < d.arpeggio.size(); ++i) {
        const ArpeggioStep& step = d.arpeggio[i];
        // Equal times pass; PitchAt then uses the later step in the list.
        if (step.at < previous || step.at > length)
            c.Fail("/arpeggio/" + std::to_string(i) + "/at",
                   "a time within the sound's length, not before the step above it");
        previous = step.at;
    }
    // DesignedBand evaluates the curve once per millisecond of length, so it runs only on a length
    // that was accepted.
    if (c.failed()) return;
    // The whole pitch curve stays audible and clear of the sample rate's limit.
    const PitchBand band = DesignedBand(d);
    // A base of 440 Hz sliding -1.5 octaves per second for 3 seconds falls 4.5 octaves to about
    // 19.4 Hz and is rejected, though each field is within its own range.
    if (band.low < kMinFrequency || band.high > kMaxFrequency)
        c.Fail("/slide", "a slide, vibrato and arpeggio that keep the pitch from " + Number(kMinFrequency) + " to " +
                             Number(kMaxFrequency) + " Hz over the whole sound (it reaches " + Number(band.low) +
                             " to " + Number(band.high) + " Hz)");
}

}  // namespace

void RegisterSoundTypes(data::Registry& r) {
    // Frequencies are bounded by the audible band and half the sample rate; a cutoff above that
    // does nothing. The peak of 0.89 is -1 dBFS (kMaxSoundPeak).
    constexpr Range kDuration{0, kMaxSoundSeconds, "a duration", "s"};
    constexpr Range kFrequency{kMinFrequency, kMaxFrequency, "a frequency", "Hz"};
    r.Struct<ArpeggioStep>("ArpeggioStep")
        .Field("at", &ArpeggioStep::at, Range{0, kMaxSoundSeconds, "a time from the start", "s"})
        .Field("ratio", &ArpeggioStep::ratio, Range{0.0625, 16, "a pitch multiple"});
    r.Asset<SoundDesign>("Sound")
        .Field("wave", &SoundDesign::wave)
        .Field("attack", &SoundDesign::attack, kDuration)
        .Field("sustain", &SoundDesign::sustain, kDuration)
        .Field("decay", &SoundDesign::decay, kDuration)
        .Field("punch", &SoundDesign::punch, Range{0, 1, "a punch"})
        .Field("frequency", &SoundDesign::frequency, kFrequency)
        .Field("slide", &SoundDesign::slide, Range{-50, 50, "a slide", "octaves per s"})
        .Field("deltaSlide", &SoundDesign::deltaSlide, Range{-500, 500, "a change of slide", "octaves per s per s"})
        .Field("vibratoDepth", &SoundDesign::vibratoDepth, Range{0, 12, "a vibrato depth", "semitones"})
        .Field("vibratoSpeed", &SoundDesign::vibratoSpeed, Range{0, 100, "a vibrato rate", "Hz"})
        .Field("arpeggio", &SoundDesign::arpeggio)
        .Field("duty", &SoundDesign::duty, Range{0.05, 0.95, "a share of a cycle"})
        .Field("dutySweep", &SoundDesign::dutySweep, Range{-10, 10, "a duty sweep", "per s"})
        .Field("lowPass", &SoundDesign::lowPass, Range{kMinFrequency, 24000, "a cutoff", "Hz"})
        .Field("highPass", &SoundDesign::highPass, Range{0, kMaxFrequency, "a cutoff", "Hz"})
        .Field("volume", &SoundDesign::volume, Range{0, 0.89, "a peak level (0.89 is -1 dBFS)"})
        .Check(CheckSound);
}

}  // namespace engine::audio
