#pragma once
// GameState: the state component of the match's play state. On entry it shows the level's
// length on the timer label, counts 3, 2, 1 and "Fight!" on the countdown label one second each,
// then releases the characters (GameRoot::GameCanStarted, which their waiting states poll) and
// counts the level timer down second by second. When the timer has reached zero it fires
// CanFinishLevel, so the end of the match runs inside this state's routine.
//
// Timeline, with entry at t = 0 and a level of L seconds:
//   t = 0..4   countdown "3", "2", "1", "Fight!"; the timer shows L (mm:ss)
//   t = 4      GameCanStarted; the countdown label's object goes off; the timer shows L - 1
//   t = 4 + k  the timer shows L - 1 - k, down to 00:00 at t = 4 + L - 1
//   t = 4 + L  CanFinishLevel
// The countdown runs once per scene: its counter is never reset.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "game/match/match_records.h"
#include "game/statemachine/records.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::data {
class Registry;
}

class GameState : public engine::Component, public OrrinStateMachine::IStateController {
  public:
    using EnterData = GameStateEnterData;  // Level: filled by the game root, not read here
    struct ExitData : OrrinStateMachine::ExitDataBase {};

    // ---- designer fields ----
    engine::Handle<engine::ui::Label> LevelTimer;      // the remaining match time
    engine::Handle<engine::ui::Label> StartGameLabel;  // the countdown; its object is on only for it

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    // `seconds` as "mm:ss": the minutes part of the duration and its seconds part, two digits
    // each; whole hours are not shown (75 -> "01:15", 3600 -> "00:00").
    static std::string FormatLevelTime(std::int32_t seconds);

    static void RegisterType(engine::data::Registry& r);

  private:
    engine::Routine DoLevelTimer();
    void UpdateLevelTimer(std::int32_t value);

    std::int32_t startGameValue = 4;   // counts down to 1
    std::int32_t levelTimerCount = 0;  // remaining whole seconds
};
