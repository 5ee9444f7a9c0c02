/*
 * Turns the game's sound events into cues for the audio engine. The play, start and stop functions
 * all go through Post, which finds the world's cue queue, looks up the event's binding in the
 * loaded SoundEvents asset and posts a cue with it. Without a queue or an asset the call does
 * nothing, so game code can report events in a world without sound.
 */
#include "game/sound/sound_events.h"

#include "engine/audio/cue_queue.h"
#include "engine/core/assert.h"
#include "game/settings/singleton_settings_asset.h"

using engine::audio::Cue;
using engine::audio::CueBinding;

// The switch has no default, so a compiler can warn when a new event has no case. A new event also
// needs its field in RegisterType, or its binding cannot be set from data. The reference returned
// points into this asset and lasts as long as it does.
const CueBinding& SoundEvents::Binding(SoundEvent event) const {
    switch (event) {
        case SoundEvent::HookThrown:
            return HookThrown;
        case SoundEvent::HookHit:
            return HookHit;
        case SoundEvent::PlayerCatch:
            return PlayerCatch;
        case SoundEvent::PlayerCaught:
            return PlayerCaught;
        case SoundEvent::HookMissed:
            return HookMissed;
        case SoundEvent::VictimDragged:
            return VictimDragged;
        case SoundEvent::PointScored:
            return PointScored;
        case SoundEvent::PlayerPointScored:
            return PlayerPointScored;
        case SoundEvent::KnockOut:
            return KnockOut;
        case SoundEvent::Respawn:
            return Respawn;
        case SoundEvent::CountdownTick:
            return CountdownTick;
        case SoundEvent::Fight:
            return Fight;
        case SoundEvent::CrownGained:
            return CrownGained;
        case SoundEvent::CrownLost:
            return CrownLost;
        case SoundEvent::Win:
            return Win;
        case SoundEvent::Lose:
            return Lose;
        case SoundEvent::ButtonPress:
            return ButtonPress;
    }
    GA_ASSERT(false, "every sound event has its binding above");
    return HookThrown;
}

// Null while no SoundEvents asset is loaded; callers must check.
std::shared_ptr<SoundEvents> SoundEvents::Instance() { return SingletonSettingsAsset<SoundEvents>::Instance(); }

namespace {

// `holder` is used only as an identity: its address becomes the loop's key and is never read
// through. The cue points at a binding inside the asset, and the shared_ptr held here ends with
// the call, so the asset must be kept alive by its other owners.
void Post(engine::World& world, SoundEvent event, Cue::Kind kind, const void* holder, const glm::vec3& where) {
    auto* queue = world.FindSystem<engine::audio::CueQueue>();
    if (!queue) return;  // nobody listens in this world
    const auto events = SoundEvents::Instance();
    if (!events) return;
    engine::audio::PostCue(world, {.binding = &events->Binding(event),
                                   .kind = kind,
                                   .loopKey = reinterpret_cast<std::uintptr_t>(holder),
                                   .position = where});
}

}  // namespace

void PlaySound(engine::World& world, SoundEvent event, const glm::vec3& where) {
    Post(world, event, Cue::Kind::Play, nullptr, where);
}

// The stop must pass the same event and holder as this start, since the key is made from the
// holder's address.
void StartSoundLoop(engine::World& world, SoundEvent event, const void* holder, const glm::vec3& where) {
    Post(world, event, Cue::Kind::StartLoop, holder, where);
}

void StopSoundLoop(engine::World& world, SoundEvent event, const void* holder) {
    Post(world, event, Cue::Kind::StopLoop, holder, glm::vec3(0.0f));
}

void SoundEvents::RegisterType(engine::data::Registry& r) {
    r.Asset<SoundEvents>("SoundEvents")
        .Field("HookThrown", &SoundEvents::HookThrown)
        .Field("HookHit", &SoundEvents::HookHit)
        .Field("PlayerCatch", &SoundEvents::PlayerCatch)
        .Field("PlayerCaught", &SoundEvents::PlayerCaught)
        .Field("HookMissed", &SoundEvents::HookMissed)
        .Field("VictimDragged", &SoundEvents::VictimDragged)
        .Field("PointScored", &SoundEvents::PointScored)
        .Field("PlayerPointScored", &SoundEvents::PlayerPointScored)
        .Field("KnockOut", &SoundEvents::KnockOut)
        .Field("Respawn", &SoundEvents::Respawn)
        .Field("CountdownTick", &SoundEvents::CountdownTick)
        .Field("Fight", &SoundEvents::Fight)
        .Field("CrownGained", &SoundEvents::CrownGained)
        .Field("CrownLost", &SoundEvents::CrownLost)
        .Field("Win", &SoundEvents::Win)
        .Field("Lose", &SoundEvents::Lose)
        .Field("ButtonPress", &SoundEvents::ButtonPress)
        .Field("NearDistance", &SoundEvents::NearDistance, engine::data::Range{0, 100, "a distance", "m"})
        .Field("FarDistance", &SoundEvents::FarDistance, engine::data::Range{0.1, 200, "a distance", "m"})
        .Check([](const SoundEvents& s, engine::data::Checker& c) {
            // The two ranges overlap, so each distance can pass alone while the pair makes no
            // sense: near 60 with far 50 is refused here. Equal distances are refused too, which
            // keeps the span between them above zero.
            if (s.FarDistance <= s.NearDistance) c.Fail("/FarDistance", "a distance beyond NearDistance");
        });
}

void RegisterSoundEventTypes(engine::data::Registry& r) {
    engine::audio::RegisterCueTypes(r);
    SoundEvents::RegisterType(r);
}
