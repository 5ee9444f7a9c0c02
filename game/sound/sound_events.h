#pragma once
// SoundEvents: which sound (and haptic pulse) each moment of the game gets, as designer data
// (assets/settings/sound_events.json, type "SoundEvents"): one cue binding per event
// (engine/audio/cue.h), so a designer changes or silences one ("sound": null) without code. An
// event left out of the file is silent.
//
// Positional bindings are quieter the further they happen from the camera's target (full within
// NearDistance metres, silent from FarDistance on) and panned by their side of the screen.
//
// The game posts events through PlaySound and the loop calls below. They only read the game: in
// a world without a cue queue (every headless run) they return at once and build nothing.

#include "engine/audio/cue.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"

#include <glm/vec3.hpp>

enum class SoundEvent {
    HookThrown,         // any character's hook leaves (positional)
    HookHit,            // a bot's hook catches someone (positional)
    PlayerCatch,        // the player's hook catches someone (the "catch made" pulse)
    PlayerCaught,       // the player is caught (the "being caught" pulse)
    HookMissed,         // a hook comes back empty (positional)
    VictimDragged,      // a loop while a caught victim is pulled in (positional)
    PointScored,        // a bot scores
    PlayerPointScored,  // the player scores
    KnockOut,           // a victim is knocked out (positional)
    Respawn,            // a character reappears (positional)
    CountdownTick,      // 3, 2, 1
    Fight,              // "Fight!"
    CrownGained,        // the player takes the crown
    CrownLost,          // the player's crown goes to someone else
    Win,                // the result screen's win jingle (and pulse)
    Lose,               // the result screen's lose jingle
    ButtonPress,        // any button of the interface
};

struct SoundEvents {
    engine::audio::CueBinding HookThrown, HookHit, PlayerCatch, PlayerCaught, HookMissed, VictimDragged, PointScored,
        PlayerPointScored, KnockOut, Respawn, CountdownTick, Fight, CrownGained, CrownLost, Win, Lose, ButtonPress;
    float NearDistance = 6.0f;  // metres
    float FarDistance = 45.0f;  // metres

    const engine::audio::CueBinding& Binding(SoundEvent event) const;
    // The loaded asset of the current asset database, or null.
    static std::shared_ptr<SoundEvents> Instance();

    static void RegisterType(engine::data::Registry& r);
};

// Plays the event's sound once; `where` places a positional binding.
void PlaySound(engine::World& world, SoundEvent event, const glm::vec3& where = glm::vec3(0.0f));
// Starts the event's sound as a loop held by `holder` (a component) until StopSoundLoop with the
// same holder; a second start while it plays does nothing.
void StartSoundLoop(engine::World& world, SoundEvent event, const void* holder, const glm::vec3& where);
void StopSoundLoop(engine::World& world, SoundEvent event, const void* holder);

// Registers the cue types and SoundEvents.
void RegisterSoundEventTypes(engine::data::Registry& r);
