#pragma once
// HookThrower: a character's attack state as its hook head sees it (PlayerAttackState,
// BotAttackState). It serves the character's attack state and owns the throw; the head tells it
// of a catch through SomethingHooked.
//
// Contract: SomethingHooked is raised by the thrower's own head in step 2 of a capture (see
// hook_victim.h): after the impact effect is placed and before the head's Target is set and the
// victim is attached. The attack state listens to it from its start and reacts inside the call:
// it stops its throw-out and starts pulling its hook home (the victim, attached to the head in
// step 4, travels with it). When the pull-in ends it scores and knocks the victim out
// (catch_outcome.h), then clears the head's Target and CanHook.

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/match/state_component.h"

class HookController;

class HookThrower : public StateComponent {
  public:
    // Raised by the owner's hook head when it has caught a victim. Designers may add listeners.
    engine::Event<> SomethingHooked;
    // The owner's hook head. Set by the designer.
    engine::Handle<::HookController> HookController;
};
