#pragma once
// Test: a restart control for testers, bound to a button of the game scene. Restart() advances
// the level exactly like the game root's "next level" and loads the start-up scene (build index 0)
// in place of the current one, which plays the next match. It needs the game root, so it works
// only in the game scene; elsewhere it reports that and does nothing.

#include "engine/core/component.h"
#include "engine/data/registry.h"

class Test : public engine::Component {
  public:
    void Restart();

    static void RegisterType(engine::data::Registry& r);
};
