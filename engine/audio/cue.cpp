#include "engine/audio/cue.h"

namespace engine::audio {

using data::Checker;

void RegisterCueTypes(data::Registry& r) {
    RegisterSoundTypes(r);
    r.Struct<HapticPulse>("HapticPulse")
        .Field("strength", &HapticPulse::strength)
        .Field("seconds", &HapticPulse::seconds)
        .Check([](const HapticPulse& p, Checker& c) {
            if (p.strength < 0.0f || p.strength > 1.0f) c.Fail("/strength", "a strength from 0 to 1");
            if (p.seconds < 0.0f || p.seconds > 2.0f) c.Fail("/seconds", "a duration from 0 to 2 seconds");
        });
    r.Struct<CueBinding>("CueBinding")
        .Field("sound", &CueBinding::sound)
        .Field("bus", &CueBinding::bus)
        .Field("volume", &CueBinding::volume)
        .Field("positional", &CueBinding::positional)
        .Field("pulse", &CueBinding::pulse)
        .Check([](const CueBinding& b, Checker& c) {
            if (b.volume < 0.0f || b.volume > 1.0f) c.Fail("/volume", "a volume from 0 to 1");
        });
}

}  // namespace engine::audio
