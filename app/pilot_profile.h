#pragma once
// The players the scripted pilot stands in for. Every figure the pilot plays by is here, with the
// reason for it; `simulate --pilot-profile NAME` picks a named profile, `--pilot-skill K` the
// figures of the original pilot at skill K (the default, K = 1, plays far better than most
// people, and has none of the human limits below).
//
// The human limits, and why each profile's figures are what they are:
//
//   reaction   seconds from an enemy coming within the hook's reach (or starting to turn
//              towards the player) to the player acting on it. Simple visual reaction of young
//              adults is about 0.2-0.25 s; choosing what to do and moving a thumb on a touch
//              screen adds to it.
//                beginner 0.40  a new player still reads the scene and looks for the character
//                casual   0.30  knows the game, plays now and then, on a phone
//                expert   0.22  practised: close to the simple reaction time
//   aim        degrees the player's facing may be off the enemy when the finger lifts. The hook
//              flies straight ahead; a floating joystick under a thumb turns the character only
//              roughly.
//                beginner 40    lets go as soon as the character points more or less that way
//                casual   28
//                expert   15    waits for the facing to settle
//   hesitate   up to this many seconds (uniformly drawn) between being aimed and lifting the
//              finger: doubt, or waiting for a better moment.
//                beginner 0.50  casual 0.30  expert 0.10
//   forget     share of the wind-ups aimed at the player that it does not dodge. A bot's turn
//              towards the player is the telegraph; newer players watch their own character,
//              not the bots.
//                beginner 0.85  casual 0.60  expert 0.25
//   pause      seconds after the player's respawn before the finger goes down again: finding the
//              character, and the moment of annoyance after being caught.
//                beginner 1.20  casual 0.70  expert 0.30
//   rest       seconds a finger stays down at least, and waits after a throw on top of its flight:
//              how briskly the player plays.
//                beginner 0.45 + 0.8   casual 0.35 + 0.4   expert 0.25 + 0.0
//   wander     radians the walk strays either way from the enemy (changed every 0.4 s), and the
//              chance per second of keeping away from an enemy within 6 units for a moment.
//                beginner 0.9, 0.05   casual 0.7, 0.10   expert 0.5, 0.15

#include <optional>
#include <string_view>

namespace app {

struct PilotFigures {
    // What the original pilot's skill drives.
    float aimedRadians = 0.35f;     // the facing may be this far off an enemy when the finger lifts
    float noiseRadians = 0.45f;     // the walk's wander either way
    float minHoldSeconds = 0.25f;   // a finger stays down at least this long
    float extraRestSeconds = 0.0f;  // after a throw, on top of its flight
    float evadeChance = 0.15f;      // per second, with an enemy close: keep away for a moment
    // Human limits; their zero (and `forgetEvadeChance` 1) is the original pilot, which has none.
    float reactionSeconds = 0.0f;     // an enemy stays within reach this long before a throw at it
    float hesitationSeconds = 0.0f;   // up to this long between aimed and the finger lifting
    float forgetEvadeChance = 1.0f;   // share of wind-ups aimed at the player left undodged
    float caughtPauseSeconds = 0.0f;  // after a respawn, before the finger goes down again
};

// The original pilot at `skill` in (0, 1].
PilotFigures FiguresForSkill(float skill);

// The named profile ("beginner", "casual", "expert"); none for another name.
std::optional<PilotFigures> FiguresForProfile(std::string_view name);

// The names FiguresForProfile knows, for help texts: "beginner|casual|expert".
inline constexpr const char* kPilotProfileNames = "beginner|casual|expert";

}  // namespace app
