/*
 * Closes the match in one pass on entry: raises the end event, reads the player's place and score
 * from the leaderboard, then swaps the panels, reports the result and plays the matching sound.
 * Leaving the state only hands back an empty record. The game root and its leaderboard must exist
 * on entry, since neither is tested here.
 */
#include "game/match/end_game_state.h"

#include "engine/data/registry.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/match/game_root.h"
#include "game/sound/sound_events.h"

#include <algorithm>

namespace {

// A handle that yields no object makes this a no-op, so a scene may leave a panel out.
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void EndGameState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    GameRoot& root = *GameRoot::Instance();
    root.GameFinished.Invoke();

    const LeaderBoardController& board = *root.LeaderBoardController;
    const std::int32_t place = board.GetPlayerPlace();
    const auto& records = board.CurrentData;
    // The pointer is tested before the flag, so empty records are passed over.
    const auto player = std::find_if(records.begin(), records.end(), [](const auto& r) { return r && r->IsPlayer; });
    // The level builder registers the player last; a level whose player template lacks its
    // controller has none, and that player counts as one without points.
    const std::int32_t score = player != records.end() ? (*player)->Score : 0;

    SetActive(IngamePanel, false);
    SetActive(ResultPanel, true);

    if (IsWin(place, score)) {
        // The place is zero-based here and one-based for listeners: place 0 is sent as 1.
        root.SendLevelFinished(true, place + 1);
        SetActive(WinPanel, true);
        PlaySound(world(), SoundEvent::Win);
        return;
    }
    root.SendLevelFinished(false, place + 1);
    SetActive(DescriptionLabel, score != 0);
    // Place 2 with points reads "Place 3!".
    if (engine::ui::Label* label = LosePlaceLabel.get())
        label->SetText(score != 0 ? "Place " + std::to_string(place + 1) + "!" : "0 Kills!");
    SetActive(LosePanel, true);
    PlaySound(world(), SoundEvent::Lose);
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> EndGameState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void EndGameState::RegisterType(engine::data::Registry& r) {
    r.Component<EndGameState>("EndGameState")
        .Field("IngamePanel", &EndGameState::IngamePanel)
        .Field("ResultPanel", &EndGameState::ResultPanel)
        .Field("WinPanel", &EndGameState::WinPanel)
        .Field("LosePanel", &EndGameState::LosePanel)
        .Field("DescriptionLabel", &EndGameState::DescriptionLabel)
        .Field("LosePlaceLabel", &EndGameState::LosePlaceLabel);
}
