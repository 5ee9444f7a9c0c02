#pragma once
// HookController: the hook head at the tip of every character's hook. The character's attack
// state throws it out and pulls it back with tweens; the head itself
//   - draws the rope from its rest position to where it is now (every frame);
//   - while a throw is in progress (CanHook) and nothing is held (no Target), sweeps a sphere of
//     radius 0.35 over 1 unit along its world forward (the direction of flight) every physics
//     step, from its world position, on every layer but the one ignored by queries, leaving out
//     the colliders of its own character;
//   - on a hit whose tag the side rules accept, captures the victim (hook_victim.h).
//
// Side rules (ParentTag = the tag of the head's topmost ancestor, the thrower's root object):
//
//   thrower \ hit | "Player"            | "Allies"            | "Enemy"
//   "Player"      | ignored             | ignored             | caught; _playerAttackState told
//   "Allies"      | ignored             | ignored             | caught; _botAttackState told
//   "Enemy"       | caught; _botAttack. | caught; _botAttack. | ignored
//
// A hit with the thrower's own tag, "Untagged" or any other tag is ignored, and so is a hit
// whose object carries no HookVictim of the matching kind or one whose IsHooked is set. An
// ignored hit ends the step: nothing behind it is looked at before the next physics step, so an
// "Untagged" wall in front of a character hides it.
//
// Rope (RopeRenderer): point 0 is the head's rest position and point 1 its current position,
// both in the space of the head's parent (the line renderer draws in that space).
//
// Disabling the component stops the rope update and the sweep; the owner's states disable it
// while the owner is hooked or knocked out and enable it again at respawn or the next attack.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "game/character/character_budget.h"
#include "game/hook/hook_thrower.h"
#include "game/hook/hook_victim.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

class HookController : public engine::Component, public CharacterBudgetShare {
  public:
    // One delayed call: the switch-off of the impact effect of its catch.
    CharacterShare BudgetShare() const override { return {.delayedCalls = 1}; }

    static constexpr float kSweepRadius = 0.35f;  // world units
    static constexpr float kSweepLength = 1.0f;   // world units

    // Designer fields: RopeRenderer, canCheck, maxDistanceRay, _playerAttackState, _botAttackState
    // and IsBot; the others are set at run time.
    engine::Handle<engine::render::LineRenderer> RopeRenderer;
    bool canCheck = false;        // declared for designers; not used
    float maxDistanceRay = 0.0f;  // declared for designers; not read (the sweep length is fixed)
    glm::vec3 startLiner{0.0f};   // the head's local position at start: its rest position
    // Sweeping allowed: set and cleared by the owner's attack state (a throw in progress);
    // cleared when the owner is hooked.
    bool CanHook = false;
    // The caught victim's object, or none. Set by a capture; cleared by the owner's attack state
    // when its pull-in has ended. No sweep while it is set: one throw catches one victim.
    engine::Handle<engine::SceneObject> Target;
    // The owner's attack state when the owner is the player / a bot (the side rules pick one).
    engine::Handle<HookThrower> _playerAttackState;
    engine::Handle<HookThrower> _botAttackState;
    bool IsBot = false;     // declared for designers; not read
    std::string ParentTag;  // the owner's tag, read at start

    // Collapses the rope at once (point 1 back to the rest position).
    void RestRopeRenderer();

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    void Sweep();
    void Capture(HookVictim& victim, HookThrower* thrower);

    engine::Handle<engine::SceneObject> owner_;          // the topmost ancestor at start
    std::vector<const engine::Collider*> ownColliders_;  // its colliders; storage reused by every sweep
    bool reportedNoThrower_ = false;                     // the missing attack state was logged
};
