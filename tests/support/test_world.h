#pragma once
// A headless world for tests: frames are stepped by hand on the virtual clock.

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace testing_support {

class TestWorld {
  public:
    engine::World world;

    // Steps `frames` frames of `dt` seconds each (default: one physics step per frame).
    void Step(int frames = 1, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) world.Tick(dt);
    }
    // Steps frames until `seconds` of game time have passed.
    void StepSeconds(double seconds, float dt = 0.02f) {
        const double end = world.clock().time + seconds - 1e-9;
        while (world.clock().time < end) world.Tick(dt);
    }
    engine::SceneObject& Create(std::string name = "object", engine::SceneObject* parent = nullptr) {
        return world.CreateObject(std::move(name), parent ? &parent->placement() : nullptr);
    }
};

}  // namespace testing_support
