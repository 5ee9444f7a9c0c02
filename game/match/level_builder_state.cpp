#include "game/match/level_builder_state.h"

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/ui/ui_system.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/match/game_root.h"
#include "game/match/nick_names.h"
#include "game/match/spawned_character.h"
#include "game/match/tutorial_steps.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {

constexpr const char* kPlayerName = "Player";

// The stored level itself, without the debug override.
std::int32_t StoredLevel() {
    const engine::Preferences* store = engine::Services::Find<engine::Preferences>();
    return store ? store->GetInt("Level", 0) : 0;
}

constexpr const char* kTutorialDone = "TutorialDone";

// Whether the tutorial is due: while the stored level is 0; with the designer's switch on, only
// until it has once been completed (a retry of the first level does not show it again).
bool TutorialDue() {
    if (StoredLevel() != 0) return false;
    const auto settings = ::GameSettings::Instance();
    const engine::Preferences* store = engine::Services::Find<engine::Preferences>();
    return !(settings && settings->TutorialStoredAsDone && store && store->GetInt(kTutorialDone, 0) == 1);
}

// With the designer's switch on, a completed tutorial is not shown again.
void StoreTutorialDone() {
    if (const auto settings = ::GameSettings::Instance(); settings && settings->TutorialStoredAsDone)
        if (engine::Preferences* store = engine::Services::Find<engine::Preferences>())
            (void)store->SetInt(kTutorialDone, 1);  // a store that cannot write shows it again: no harm
}

// A clone of the record's character at its spawn point, turned by Rotation.y about the
// vertical axis and upright (the other two angles are ignored).
engine::SceneObject& Clone(engine::World& world, const CharacterInfo& info) {
    const glm::quat heading = glm::angleAxis(glm::radians(info.Rotation.y), glm::vec3(0.0f, 1.0f, 0.0f));
    return engine::data::Instantiate(world, *info.Character, info.Position, heading);
}

std::shared_ptr<CharacterData> NewRecord(std::string nickName, bool isPlayer, CharacterSide side) {
    auto record = std::make_shared<CharacterData>();
    record->NickName = std::move(nickName);
    record->IsPlayer = isPlayer;
    record->Side = side;
    return record;
}

}  // namespace

std::string LevelBuilderState::GetRandomName() {
    const auto settings = ::GameSettings::Instance();
    if (!settings || !settings->NickNames) return {};
    std::vector<std::string> names = SplitNickNames(settings->NickNames->text);
    if (names.empty()) return {};
    std::vector<std::string> free;
    for (const std::string& name : names)
        if (std::find(givenNames_.begin(), givenNames_.end(), name) == givenNames_.end() &&
            std::find(free.begin(), free.end(), name) == free.end())
            free.push_back(name);
    const std::vector<std::string>& pool = free.empty() ? names : free;
    std::string name = pool[static_cast<std::size_t>(engine::random::Range(0, static_cast<int>(pool.size())))];
    givenNames_.push_back(name);
    return name;
}

void LevelBuilderState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    StartRoutine(StartInit());
    GameRoot::Instance()->SendLevelStarted();
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> LevelBuilderState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void LevelBuilderState::SpawnBot(const CharacterInfo& info, CharacterSide side) {
    engine::SceneObject& clone = Clone(world(), info);
    GameRoot::Instance()->Characters.push_back(clone.handle());
    auto record = NewRecord(GetRandomName(), false, side);
    SpawnedBot* bot = clone.GetComponent<SpawnedBot>();
    if (!bot) {
        // The data checks refuse such a level; a hand-built one loses the character's record.
        engine::log::Error("level builder: " + clone.name() + " has no bot controller; it takes no part in the score");
        return;
    }
    bot->SetData(record);
    bot->SetSpawnPoint(info.Position);
    GameRoot::Instance()->LeaderBoardController->CurrentData.push_back(std::move(record));
}

void LevelBuilderState::SpawnPlayer(const CharacterInfo& info) {
    engine::SceneObject& clone = Clone(world(), info);
    GameRoot::Instance()->Characters.push_back(clone.handle());
    SpawnedPlayer* player = clone.GetComponent<SpawnedPlayer>();
    if (!player) {
        engine::log::Error("level builder: " + clone.name() +
                           " has no player controller; the player is not registered");
        return;
    }
    player->SetSpawnPoint(info.Position);
    player->SetCharacterData(NewRecord(kPlayerName, true, CharacterSide::Allies));
    GameRoot::Instance()->LeaderBoardController->CurrentData.push_back(player->GetCharacterData());
}

engine::Routine LevelBuilderState::StartInit() {
    GameRoot& root = *GameRoot::Instance();
    const LevelData& level = *root.CurrentLevelData;
    root.Characters.reserve(level.Enemies.size() + level.Allies.size() + 1);
    for (const CharacterInfo& enemy : level.Enemies) SpawnBot(enemy, CharacterSide::Enemies);
    for (const CharacterInfo& ally : level.Allies) SpawnBot(ally, CharacterSide::Allies);
    SpawnPlayer(level.Player);
    root.LeaderBoardController->UpdatePlaces();

    if (TutorialDue()) co_await DoTutorial();
    GameRoot::Instance()->Fire(GameRoot::Triggers::LevelInitialized);
}

engine::Routine LevelBuilderState::DoTutorial() {
    engine::SceneObject* panel = TutorialPanel.get();
    if (panel) panel->SetActive(true);
    if (StoredLevel() != 0) {
        if (panel) panel->SetActive(false);
        co_await engine::NextFrame{};
        co_return;
    }
    // The steps (with the switch on): they end with the player's release, and the match goes on
    // in that frame.
    const TutorialSteps* found = panel ? panel->GetComponent<TutorialSteps>() : nullptr;
    if (found && found->active()) {
        // The handle lives in the routine's frame and the condition refers to it: a condition
        // that owned it was destroyed twice when the routine was stopped during the wait (seen
        // with g++ 12 at the world's teardown), so conditions here capture nothing that owns.
        const auto steps = engine::HandleTo(*found);
        co_await engine::WaitUntil([&steps] {
            const TutorialSteps* s = steps.get();
            return !s || s->done();
        });
        if ((panel = TutorialPanel.get())) panel->SetActive(false);
        StoreTutorialDone();
        co_return;
    }
    const engine::ui::UiSystem* ui = world().FindSystem<engine::ui::UiSystem>();
    while (!(ui && ui->primaryPressBegan())) {
        co_await engine::NextFrame{};
        ui = world().FindSystem<engine::ui::UiSystem>();
    }
    if ((panel = TutorialPanel.get())) panel->SetActive(false);
    StoreTutorialDone();
    co_await engine::NextFrame{};
}

void LevelBuilderState::RegisterType(engine::data::Registry& r) {
    r.Component<LevelBuilderState>("LevelBuilderState").Field("TutorialPanel", &LevelBuilderState::TutorialPanel);
}
