#pragma once
// EndGameState: the state component of the match's final state. Entered when the level timer
// has run out, it tells every character that the match is over (GameRoot::GameFinished, raised
// before anything else changes), asks the leaderboard for the player's place, switches the
// in-match interface off and the result screen on, reports the result (GameRoot::
// SendLevelFinished) and shows the win or the lose panel.
//
// The player wins when it holds first place with at least one point. A player without points
// loses wherever it ranks, and the lose panel reads "0 Kills!"; otherwise it reads
// "Place <n>!" with the 1-based place, and the description under it is shown.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "game/statemachine/records.h"

#include <cstdint>
#include <memory>

namespace engine::data {
class Registry;
}

class EndGameState : public engine::Component, public OrrinStateMachine::IStateController {
  public:
    // The match machine hands the state no entry record; the record is declared for symmetry.
    struct EnterData : OrrinStateMachine::EnterDataBase {
        bool IsWin = false;
        std::int32_t Score = 0;
    };
    struct ExitData : OrrinStateMachine::ExitDataBase {};

    // ---- designer fields ----
    engine::Handle<engine::SceneObject> IngamePanel;       // switched off at the end
    engine::Handle<engine::SceneObject> ResultPanel;       // switched on at the end
    engine::Handle<engine::SceneObject> WinPanel;          // shown on a win
    engine::Handle<engine::SceneObject> LosePanel;         // shown on a loss
    engine::Handle<engine::SceneObject> DescriptionLabel;  // on the lose panel, shown when the player scored
    engine::Handle<engine::ui::Label> LosePlaceLabel;      // the lose panel's headline

    // The rule above: first place (`place` 0) with at least one point.
    static bool IsWin(std::int32_t place, std::int32_t score) { return place == 0 && score != 0; }

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);
};
