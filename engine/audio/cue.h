#pragma once
// Sound cues: what the game asks to hear in a frame, and how a designer binds it.
//
// A CueBinding is designer data (a struct inside the game's binding asset): which sound plays on
// which bus, how loud, whether it is placed in the world (quieter with distance from the
// camera's target, panned by where it is on the screen), and the haptic pulse that goes with it.
//
//   { "sound": "sounds/hook_hit.json", "bus": "Effects", "volume": 0.8, "positional": true,
//     "pulse": { "strength": 0.6, "seconds": 0.08 } }
//
// A binding without a sound is silent (a designer silences an event with "sound": null); a pulse
// of strength 0 is none. The game posts Cues to the world's CueQueue (cue_queue.h) and never
// learns whether anything played: sound and haptics only read the game.

#include "engine/audio/mixer.h"
#include "engine/audio/sound_design.h"
#include "engine/data/registry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

namespace engine::audio {

struct HapticPulse {
    float strength = 0.0f;  // 0..1 of the motor's strength; 0: no pulse
    float seconds = 0.0f;   // 0..2
};

struct CueBinding {
    std::shared_ptr<SoundDesign> sound;  // null: silent
    Bus bus = Bus::Effects;
    float volume = 1.0f;      // 0..1, on top of the sound's own level
    bool positional = false;  // attenuated by distance and panned by screen position
    HapticPulse pulse;
};

struct Cue {
    enum class Kind : std::uint8_t {
        Play,       // once
        StartLoop,  // plays the sound as a loop under `loopKey` until StopLoop with the same key
        StopLoop,
    };
    const CueBinding* binding = nullptr;  // lives as long as the binding asset
    Kind kind = Kind::Play;
    std::uintptr_t loopKey = 0;  // who holds the loop (the address of the component playing it)
    glm::vec3 position{0.0f};    // world position, for positional bindings
};

// Registers the "CueBinding" and "HapticPulse" structs (the game's binding asset holds them).
void RegisterCueTypes(data::Registry& r);

}  // namespace engine::audio
