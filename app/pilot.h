#pragma once
// Pilot: plays the player's side of a simulated match through the on-screen joystick, exactly
// the path a finger takes: it posts pointer-down, move and up events to the world's user
// interface, which routes them to the floating joystick like a touch.
//
// The scripted pilot walks towards the nearest enemy with some noise in its heading, lifts the
// finger to throw when the player roughly faces an enemy within the hook's reach, and now and
// then keeps out of an enemy's reach for a moment. How well it does that are its figures
// (pilot_profile.h): the original pilot's skill, from above 0 to 1 (at 1, the default, it aims
// within about 20 degrees and plays far better than most people; lower, it wanders more, throws
// further off, waits longer between throws and notices an enemy coming less often), or a profile
// of a kind of player with human limits: a reaction time, hesitation before releasing, wind-ups
// aimed at the player that it forgets to dodge, a pause after being caught.
// Both pilots tap away what stands between a new install and play (the terms of service, the
// first level's tutorial); the idle pilot does nothing else.
// Everything it decides comes from its own random source, seeded per match, so a match repeats
// exactly; it allocates nothing once it runs, and it never scans the world in play: it keeps
// handles to the player, the enemies and the screens it taps away, looked for again only when the
// world's objects changed.

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "first_screens.h"
#include "pilot_profile.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <random>
#include <vector>

class BotAttackState;
class GameRoot;
class HookVictim;

namespace app {

enum class PilotKind { Idle, Scripted };

class Pilot {
  public:
    static constexpr int kFinger = 0;  // the one finger it plays with
    // `figures`: pilot_profile.h (the original pilot at full skill by default).
    Pilot(PilotKind kind, std::uint64_t seed, const PilotFigures& figures = FiguresForSkill(1.0f))
        : kind_(kind), figures_(figures), random_(seed) {}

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
    // Notices an enemy turning its throw towards the player and, after the reaction time, dodges
    // it unless this one is forgotten.
    void WatchWindUps(const engine::SceneObject& player, const GameRoot& root, float dt);
    // The match's player and enemies, found again when the game root, the world's objects or the
    // root's characters changed (a new match, a character gone): false when there is no player in
    // play.
    bool KnowMatch(engine::World& world, const GameRoot& root);

    struct Enemy {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<HookVictim> victim;  // on `object`, or empty
    };
    struct Thrower {
        engine::Handle<engine::SceneObject> object;
        engine::Handle<BotAttackState> attack;  // on `object`, or empty
    };

    PilotKind kind_;
    PilotFigures figures_;
    std::mt19937_64 random_;
    bool holding_ = false;
    glm::vec2 press_{0.0f};      // screen pixels where the finger went down
    float heldSeconds_ = 0.0f;   // since the finger went down
    float restSeconds_ = 0.5f;   // until the finger goes down again
    float noiseSeconds_ = 0.0f;  // until the heading's noise changes
    float noiseRadians_ = 0.0f;
    float evadeSeconds_ = 0.0f;  // keeping out of reach while positive
    float evadeCheckSeconds_ = 1.0f;
    float inReachSeconds_ = 0.0f;  // how long an enemy has been within reach
    bool hesitating_ = false;
    float hesitateSeconds_ = 0.0f;
    float threatSeconds_ = 0.0f;  // how long a bot has been turning its throw towards the player
    bool threatJudged_ = false;   // dodged or forgotten
    glm::vec2 threatFrom_{0.0f};
    glm::vec2 dodgeDirection_{0.0f};
    float dodgeSeconds_ = 0.0f;
    int throws_ = 0;
    ScreenTap tap_{kFinger};
    WaitingScreenLookup screens_;
    const GameRoot* knownRoot_ = nullptr;
    std::size_t knownObjects_ = 0;     // the world's object count when the match was looked at
    std::size_t knownCharacters_ = 0;  // and the root's character count
    engine::Handle<engine::SceneObject> player_;
    std::vector<Enemy> enemies_;     // in the world's order of objects
    std::vector<Thrower> throwers_;  // the enemies among the root's characters, in its order
};

}  // namespace app
