#pragma once
// What one character (its controller, its states and its hook) keeps running at once at its
// busiest, reserved in its world as the character's hook starts, so that play grows no storage:
// a steady match frame makes no heap allocation.
//
// Each part of a character that starts tweens, routines or delayed calls declares its own share
// beside its code (a CharacterBudgetShare: the states, the hook), with the reasons for its
// figures; the character's budget is the sum of the shares of every component in its hierarchy.
// The sum is an upper bound (a character is in one state at a time), which costs a few unused
// slots and nothing else. Besides the shares, each character reserves:
//   - effects: a catch plays one impact, a knock-out one death effect; an impact (0.3 s) ends
//     before the same hook can catch again and a death effect (0.6 s) before the same
//     character can be knocked out again (its respawn takes longer), so each character has at
//     most one of each playing;
//   - drawing: every mesh of the character's hierarchy is built and every renderer counted in
//     the render scene, shown or not (its crown, its hook's parts), so that showing one later
//     builds nothing.
// Exceeding a figure is never wrong, only slower: the storage grows as it always did.

#include <cstddef>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

// What one part of a character keeps running at once at its busiest.
struct CharacterShare {
    std::size_t tweens = 0;
    std::size_t routines = 0;  // scheduler slots; routines reserve their frames themselves
    std::size_t delayedCalls = 0;

    constexpr CharacterShare operator+(const CharacterShare& o) const {
        return {tweens + o.tweens, routines + o.routines, delayedCalls + o.delayedCalls};
    }
};

// A component of a character that declares its share of the character's budget.
class CharacterBudgetShare {
  public:
    virtual CharacterShare BudgetShare() const = 0;

  protected:
    ~CharacterBudgetShare() = default;
};

inline constexpr std::size_t kEffectsPerCharacter = 1;  // of each of the impact and death effects

// The sum of the shares declared by the components of `character`'s hierarchy.
CharacterShare CharacterBudget(const engine::SceneObject& character);

// Reserves the share of `character` (the top of its hierarchy) in its world: tween, routine and
// delayed-call storage for its budget, switched-off clones of the match settings' impact and death
// effects in the world's effect pool, and its drawing. Called once per character (its hook's start).
void ReserveForCharacter(engine::SceneObject& character);
