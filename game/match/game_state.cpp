/*
 * Runs the match's clock: entering the state loads the level's length into levelTimerCount and
 * starts one routine, which goes through the countdown and then the level timer. The routine
 * reports to the game root, first by a flag and at the end by a trigger; the labels only mirror
 * the two counters.
 */
#include "game/match/game_state.h"

#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "game/match/game_root.h"
#include "game/sound/sound_events.h"

#include <cstdio>

namespace {

// A handle that resolves to no label is skipped, so the clock runs on without it.
void SetText(const engine::Handle<engine::ui::Label>& label, std::string text) {
    if (engine::ui::Label* l = label.get()) l->SetText(std::move(text));
}

void SetLabelObjectActive(const engine::Handle<engine::ui::Label>& label, bool active) {
    if (engine::ui::Label* l = label.get()) l->object().SetActive(active);
}

}  // namespace

std::string GameState::FormatLevelTime(std::int32_t seconds) {
    const std::int32_t minutes = (seconds / 60) % 60;
    // Both parts lie within -59..59, so the longest text, "-59:-59", just fits the eight bytes
    // with its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds % 60));
    return text;
}

void GameState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    levelTimerCount = GameRoot::Instance()->CurrentLevelData->LevelTimer;
    UpdateLevelTimer(levelTimerCount);
    StartRoutine(DoLevelTimer());
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> GameState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void GameState::UpdateLevelTimer(std::int32_t value) { SetText(LevelTimer, FormatLevelTime(value)); }

engine::Routine GameState::DoLevelTimer() {
    SetLabelObjectActive(StartGameLabel, true);
    // Decrements before showing: from 4 the label reads 3, 2, 1, and the loop ends once the 1 has
    // had its second.
    while (startGameValue != 1) {
        --startGameValue;
        SetText(StartGameLabel, std::to_string(startGameValue));
        PlaySound(world(), SoundEvent::CountdownTick);
        co_await engine::WaitSeconds{1.0f};
    }
    SetText(StartGameLabel, "Fight!");
    PlaySound(world(), SoundEvent::Fight);
    co_await engine::WaitSeconds{1.0f};
    GameRoot::Instance()->GameCanStarted = true;
    SetLabelObjectActive(StartGameLabel, false);

    // Zero keeps its full second too: from 2 the timer shows 00:01, then 00:00, and the trigger
    // follows a second later. A level of 0 seconds skips the loop.
    while (levelTimerCount != 0) {
        --levelTimerCount;
        UpdateLevelTimer(levelTimerCount);
        co_await engine::WaitSeconds{1.0f};
    }
    GameRoot::Instance()->Fire(GameRoot::Triggers::CanFinishLevel);
    co_await engine::NextFrame{};
}

void GameState::RegisterType(engine::data::Registry& r) {
    r.Component<GameState>("GameState")
        .Field("LevelTimer", &GameState::LevelTimer)
        .Field("StartGameLabel", &GameState::StartGameLabel);
}
