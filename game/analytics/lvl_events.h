#pragma once
// LvlEvents: the bridge from the game root's level events to the analytics events
// "level_start" and "level_finish". Analytics: a component without fields or behaviour.

#include "engine/core/component.h"
#include "game/match/level_events_bridge.h"

#include <cstdint>

namespace engine::data {
class Registry;
}

namespace Nimbo::Analytics {

class LvlEvents : public engine::Component, public LevelEventsBridge {
  public:
    // Subscribes to the game root's LevelFinished, then LevelStarted. Called once by the game root.
    void Init() override;

    void LevelStart(std::int32_t Level);
    void LevelFinished(bool won, std::int32_t place, std::int32_t level);

    static void RegisterType(engine::data::Registry& r);

  private:
    // When the level started, on the engine's monotonic clock (unscaled game seconds: it goes on
    // while the game is paused, like the time a player spends in a level).
    double _lvlStartTime = 0.0;
};

class Analytics : public engine::Component {
  public:
    static void RegisterType(engine::data::Registry& r);
};

}  // namespace Nimbo::Analytics

// Registers LvlEvents and Analytics, and requires an LvlEvents in the game scene.
void RegisterAnalyticsTypes(engine::data::Registry& r);
