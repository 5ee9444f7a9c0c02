/*
 * Listens to the game root's level signals and reports each start and finish through
 * EventsManager. LevelStart stores the clock reading that LevelFinished subtracts to get the time
 * spent. Init needs the game root to exist already: without one it returns with nothing
 * subscribed.
 */
#include "game/analytics/lvl_events.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/analytics/events_manager.h"
#include "game/match/game_root.h"

#include <cmath>

namespace Nimbo::Analytics {

void LvlEvents::Init() {
    GameRoot* root = GameRoot::Instance();
    if (!root) return;
    // The bridge and the game root live in the same scene: the subscriptions end with it.
    auto self = engine::HandleTo(*this);
    // No subscription id is kept; the handle is tested on each call instead, so a signal raised
    // after this component is gone does nothing.
    root->LevelFinished.Subscribe([self](bool won, std::int32_t place, std::int32_t level) {
        if (self) self->LevelFinished(won, place, level);
    });
    root->LevelStarted.Subscribe([self](std::int32_t level) {
        if (self) self->LevelStart(level);
    });
}

void LvlEvents::LevelStart(std::int32_t Level) {
    _lvlStartTime = world().clock().unscaledTime;
    // Level 7 is sent as number 7, name "Level_7" and count 7; the other values are fixed.
    EventsManager::Instance().SendLevelStart(Level, "Level_" + std::to_string(Level), Level, 1, false, "standart");
}

void LvlEvents::LevelFinished(bool won, std::int32_t /*place: not reported*/, std::int32_t level) {
    const double seconds = world().clock().unscaledTime - _lvlStartTime;
    // Whole seconds, cut towards zero: 83.9 is sent as 83.
    const auto time = static_cast<std::int32_t>(std::trunc(seconds));
    EventsManager::Instance().SendLevelFinish(level, "Level_" + std::to_string(level), level, 1, won ? "Won" : "Lost",
                                              time, won ? 100 : 0, false, "standart");
}

void LvlEvents::RegisterType(engine::data::Registry& r) { r.Component<LvlEvents>("LvlEvents"); }
void Analytics::RegisterType(engine::data::Registry& r) { r.Component<Analytics>("Analytics"); }

}  // namespace Nimbo::Analytics

void RegisterAnalyticsTypes(engine::data::Registry& r) {
    Nimbo::Analytics::LvlEvents::RegisterType(r);
    Nimbo::Analytics::Analytics::RegisterType(r);
    r.RequireInScene(1, "LvlEvents", "the game root reports level start and finish through it");
}
