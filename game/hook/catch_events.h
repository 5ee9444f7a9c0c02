#pragma once
// CatchEvents: what the presentation hears of catches (the catch feed, flashes, the "+1", camera
// shake, the crown banner). The game raises them after the fact; listeners only show things and
// never change the match, so a world without any listener plays exactly the same match.

#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_system.h"

namespace engine {
class World;
}

class CatchEvents : public engine::WorldSystem {
  public:
    explicit CatchEvents(engine::World&) {}

    // A head has caught a victim, at the end of the capture (hook_victim.h, after step 7):
    // the thrower's root object, then the victim's.
    engine::Event<engine::SceneObject&, engine::SceneObject&> Caught;
    // A pulled-in victim was knocked out (catch_outcome.h, after its body was hidden): its root.
    engine::Event<engine::SceneObject&> KnockedOut;
    // The crown was shown on a character that was not wearing it: that character's root.
    engine::Event<engine::SceneObject&> CrownTaken;
};

// The topmost ancestor of `o` (the character's root for a body part; a caught character's root
// is a child of its thrower's hook, so callers that want the victim itself keep its object).
engine::SceneObject& TopmostObject(engine::SceneObject& o);
