#pragma once
// A restart control for testers, bound to a button of the game scene: loads the start-up scene
// (build index 0) in place of the current one, which plays the next match.
//
// Advancing the stored level first goes through the game root's level number, which this
// library does not reach; the game root wires that step in.

#include "engine/core/component.h"
#include "engine/data/registry.h"

#include <functional>

class Test : public engine::Component {
  public:
    static constexpr int kStartupSceneIndex = 0;

    void Restart();

    // Runs at the start of Restart, before the scene load (the game root's level advance).
    std::function<void()> BeforeRestart;

    static void RegisterType(engine::data::Registry& r);
};
