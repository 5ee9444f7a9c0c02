#pragma once
// Pilot: plays the player's side of a simulated match through the on-screen joystick, exactly
// the path a finger takes: it posts pointer-down, move and up events to the world's user
// interface, which routes them to the floating joystick like a touch.
//
// The scripted pilot walks towards the nearest enemy with some noise in its heading, lifts the
// finger to throw when the player roughly faces an enemy within the hook's reach, and now and
// then keeps out of an enemy's reach for a moment. Its skill, from above 0 to 1, is how well it
// does that: at 1 (the default) it aims within about 20 degrees and plays far better than most
// people; lower, it wanders more, throws further off, waits longer between throws and notices an
// enemy coming less often, so designers can see how a level plays for weaker players.
// Both pilots tap away what stands between a new install and play (the terms of service, the
// first level's tutorial); the idle pilot does nothing else.
// Everything it decides comes from its own random source, seeded per match, so a match repeats
// exactly; it allocates nothing once it runs, and it never scans the world in play: it keeps
// handles to the player, the enemies and the terms dialog, looked for again only when the
// world's objects changed.

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "first_screens.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <random>
#include <vector>

class GameRoot;
class HookVictim;

namespace app {

enum class PilotKind { Idle, Scripted };

class Pilot {
  public:
    static constexpr int kFinger = 0;  // the one finger it plays with
    // `skill` in (0, 1] (checked by the caller).
    Pilot(PilotKind kind, std::uint64_t seed, float skill = 1.0f) : kind_(kind), skill_(skill), random_(seed) {}

    // Called once per frame, before the world's tick: the events it posts are delivered in that
    // tick's input phase. `dt` is the frame's length in seconds.
    void Drive(engine::World& world, float dt);

    // Throws asked for so far (finger lifts).
    int throws() const { return throws_; }

  private:
    float Uniform(float min, float max) { return std::uniform_real_distribution<float>(min, max)(random_); }
    void Release(engine::World& world);
    // Taps what stands between a new install and play (the terms of service, the first level's
    // tutorial): a finger down, and up on the next frame. True while it does.
    bool DismissScreens(engine::World& world);
    // The match's player and enemies, found again when the game root or the world's objects
    // changed (a new match, a character gone): false when there is no player in play.
    bool KnowMatch(engine::World& world, const GameRoot& root);

    struct Enemy {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<HookVictim> victim;  // on `object`, or empty
    };

    PilotKind kind_;
    float skill_;
    std::mt19937_64 random_;
    bool holding_ = false;
    glm::vec2 press_{0.0f};      // screen pixels where the finger went down
    float heldSeconds_ = 0.0f;   // since the finger went down
    float restSeconds_ = 0.5f;   // until the finger goes down again
    float noiseSeconds_ = 0.0f;  // until the heading's noise changes
    float noiseRadians_ = 0.0f;
    float evadeSeconds_ = 0.0f;  // keeping out of reach while positive
    float evadeCheckSeconds_ = 1.0f;
    int throws_ = 0;
    ScreenTap tap_{kFinger};
    TermsDialogLookup terms_;
    const GameRoot* knownRoot_ = nullptr;
    std::size_t knownObjects_ = 0;  // the world's object count when the match was looked at
    engine::Handle<engine::SceneObject> player_;
    std::vector<Enemy> enemies_;  // in the world's order of objects
};

}  // namespace app
