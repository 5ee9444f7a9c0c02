#pragma once
// What one character (its controller, its states and its hook) keeps running at once at its
// busiest, reserved in its world as the character's hook starts, so that play grows no storage:
// a steady match frame makes no heap allocation.
//
// The figures come from the characters' own code:
//   - tweens: an attack's turn, its throw sequence with the hook's move out, then the pull-in
//     sequence with the move home (the player's earlier pull-in may still run beside a new
//     throw): four;
//   - routines: a bot's move with the walk it waits for, or an attack's throw, beside an init or
//     respawn wait: four slots (the states reserve their routines' frames themselves, as they
//     are created, since only they know them);
//   - effects: a catch plays one impact, a knock-out one death effect; an impact (0.3 s) ends
//     before the same hook can catch again and a death effect (0.6 s) before the same
//     character can be knocked out again (its respawn takes longer), so each character has at
//     most one of each playing;
//   - delayed calls: the switch-offs of the effects it has playing (an impact, a death effect, its
//     own spawn effect): three;
//   - drawing: every mesh of the character's hierarchy is built and every renderer counted in
//     the render scene, shown or not (its crown, its hook's parts), so that showing one later
//     builds nothing.
// Exceeding a figure is never wrong, only slower: the storage grows as it always did.

#include <cstddef>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

inline constexpr std::size_t kTweensPerCharacter = 4;
inline constexpr std::size_t kRoutinesPerCharacter = 4;
inline constexpr std::size_t kDelayedCallsPerCharacter = 3;
inline constexpr std::size_t kEffectsPerCharacter = 1;  // of each of the impact and death effects

// Reserves the share of `character` (the top of its hierarchy) in its world: tween, routine and
// delayed-call storage, switched-off clones of the match settings' impact and death effects in the world's
// effect pool, and its drawing. Called once per character (its hook's start).
void ReserveForCharacter(engine::SceneObject& character);
