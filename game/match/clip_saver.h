#pragma once
// ClipSaver: how the result screen's "Save clip" reaches the program. The program that can make
// a clip of the match just played (the desktop game, which recorded it) sets `save`; it returns
// where the clip went, or why there is none. Without it the button says clips are not made here.
// Making a clip plays a copy of the match elsewhere: this match is only read.

#include "engine/core/result.h"
#include "engine/core/world_system.h"

#include <functional>
#include <string>

namespace engine {
class World;
}

class ClipSaver : public engine::WorldSystem {
  public:
    explicit ClipSaver(engine::World&) {}
    std::function<engine::Result<std::string>()> save;
};
