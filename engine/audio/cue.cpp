/*
 * Registers the structs that bind a sound and a haptic pulse to a cue, with their ranges. Sound
 * types and HapticPulse go in before CueBinding, whose fields refer to them.
 */
#include "engine/audio/cue.h"

namespace engine::audio {

using data::Range;

void RegisterCueTypes(data::Registry& r) {
    RegisterSoundTypes(r);
    r.Struct<HapticPulse>("HapticPulse")
        .Field("strength", &HapticPulse::strength, Range{0, 1, "a strength"})
        .Field("seconds", &HapticPulse::seconds, Range{0, 2, "a pulse length", "s"});
    r.Struct<CueBinding>("CueBinding")
        .Field("sound", &CueBinding::sound)
        .Field("bus", &CueBinding::bus)
        .Field("volume", &CueBinding::volume, Range{0, 1, "a volume"})
        .Field("positional", &CueBinding::positional)
        .Field("pulse", &CueBinding::pulse);
}

}  // namespace engine::audio
