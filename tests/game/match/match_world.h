#pragma once
// A game scene built by hand for the match's state components: the game root with its three
// states, a leaderboard, the HUD objects the states switch (timer and countdown labels, the
// in-match panel, the result screen with its win and lose panels, the tutorial panel), a
// preferences store, and character templates whose controllers only record what the level
// builder hands them. Frames run on the virtual clock; the game root starts on the first Step.

#include "engine/core/preferences.h"
#include "engine/core/services.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/match/game_root.h"
#include "game/match/spawned_character.h"
#include "scratch_dir.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace match_testing {

// A bot's controller as the level builder sees it.
struct RecordingBot : engine::Component, SpawnedBot {
    void SetData(std::shared_ptr<CharacterData> data) override { record = std::move(data); }
    void SetSpawnPoint(const glm::vec3& position) override { spawnPoint = position; }
    std::shared_ptr<CharacterData> record;
    glm::vec3 spawnPoint{-1.0f};
};

// The player's controller as the level builder sees it.
struct RecordingPlayer : engine::Component, SpawnedPlayer {
    void SetCharacterData(std::shared_ptr<CharacterData> data) override { record = std::move(data); }
    const std::shared_ptr<CharacterData>& GetCharacterData() const override { return record; }
    void SetSpawnPoint(const glm::vec3& position) override { spawnPoint = position; }
    std::shared_ptr<CharacterData> record;
    glm::vec3 spawnPoint{-1.0f};
};

// A template of one object named `name` carrying one component of the registered type.
inline std::shared_ptr<engine::data::Template> OneComponentTemplate(const std::string& name, const char* type) {
    auto t = std::make_shared<engine::data::Template>();
    t->file = "templates/" + name + ".json";
    t->root.name = name;
    t->root.templateRoot = true;
    engine::data::TemplateNode::ComponentEntry entry;
    entry.type = engine::data::Registry::Global().FindComponent(type);
    entry.fields = {{"type", type}};
    t->root.components.push_back(entry);
    return t;
}

class MatchWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& registry = engine::data::Registry::Global();
        registry.Component<RecordingBot>("RecordingBot");
        registry.Component<RecordingPlayer>("RecordingPlayer");
        botTemplate = OneComponentTemplate("Bot", "RecordingBot");
        playerTemplate = OneComponentTemplate("Player", "RecordingPlayer");
        file = testing_support::ScratchDir(std::string("match-states-") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) += ".json";
        std::filesystem::remove(file);
        store = std::make_unique<engine::Preferences>(file);
        scope = std::make_unique<engine::ServiceScope<engine::Preferences>>(*store);

        settings = std::make_shared<GameSettings>();
        settings->NickNames = std::make_shared<engine::data::TextAsset>();
        settings->NickNames->text = "Ada\nBrick\nComet\n";
        settings->LevelSettings = std::make_shared<LevelsSetting>();
        level = std::make_shared<LevelData>();
        level->Player = {playerTemplate, {0, 0, -6}, {0, 0, 0}};
        settings->LevelSettings->_levels.push_back(level);
    }
    void TearDown() override {
        scope.reset();
        std::filesystem::remove(file);
    }

    // Builds the scene; the game root starts on the first Step.
    GameRoot& Build() {
        engine::World::ConstructionScope building(w.world);
        auto& hud = w.Create("HUD");
        auto& ingame = w.Create("Ingame", &hud);
        timer = &w.Create("Timer", &ingame).AddComponent<engine::ui::Label>();
        countdown = &w.Create("Countdown", &ingame).AddComponent<engine::ui::Label>();
        countdown->object().SetActive(false);
        result = &w.Create("Result", &hud);
        result->SetActive(false);
        win = &w.Create("Win", result);
        win->SetActive(false);
        lose = &w.Create("Lose", result);
        lose->SetActive(false);
        description = &w.Create("Description", lose);
        description->SetActive(false);
        place = &w.Create("Place", lose).AddComponent<engine::ui::Label>();
        tutorial = &w.Create("Tutorial", &hud);
        tutorial->SetActive(false);
        board = &w.Create("LeaderBoard", &hud).AddComponent<LeaderBoardController>();

        auto& object = w.Create("GameRoot");
        root = &object.AddComponent<GameRoot>();
        root->GameSettings = settings;
        root->LeaderBoardController = engine::HandleTo(*board);
        builder = &w.Create("LevelBuilder", &object).AddComponent<LevelBuilderState>();
        builder->TutorialPanel = tutorial->handle();
        play = &w.Create("Play", &object).AddComponent<GameState>();
        play->LevelTimer = engine::HandleTo(*timer);
        play->StartGameLabel = engine::HandleTo(*countdown);
        end = &w.Create("End", &object).AddComponent<EndGameState>();
        end->IngamePanel = ingame.handle();
        end->ResultPanel = result->handle();
        end->WinPanel = win->handle();
        end->LosePanel = lose->handle();
        end->DescriptionLabel = description->handle();
        end->LosePlaceLabel = engine::HandleTo(*place);
        root->_levelBuilderState = engine::HandleTo(*builder);
        root->_gameState = engine::HandleTo(*play);
        root->_endGameState = engine::HandleTo(*end);
        return *root;
    }

    bool InState(GameRoot::States s) const { return root->stateMachine && root->stateMachine->IsInState(s); }

    void Press() {
        auto& ui = w.world.System<engine::ui::UiSystem>();
        ui.PointerDown(0, {540, 960});
        ui.PointerUp(0, {540, 960});
    }

    testing_support::TestWorld w;
    std::filesystem::path file;
    std::unique_ptr<engine::Preferences> store;
    std::unique_ptr<engine::ServiceScope<engine::Preferences>> scope;
    std::shared_ptr<GameSettings> settings;
    std::shared_ptr<LevelData> level;
    std::shared_ptr<engine::data::Template> botTemplate;  // made once the types are registered
    std::shared_ptr<engine::data::Template> playerTemplate;

    GameRoot* root = nullptr;
    LevelBuilderState* builder = nullptr;
    GameState* play = nullptr;
    EndGameState* end = nullptr;
    LeaderBoardController* board = nullptr;
    engine::ui::Label* timer = nullptr;
    engine::ui::Label* countdown = nullptr;
    engine::ui::Label* place = nullptr;
    engine::SceneObject* result = nullptr;
    engine::SceneObject* win = nullptr;
    engine::SceneObject* lose = nullptr;
    engine::SceneObject* description = nullptr;
    engine::SceneObject* tutorial = nullptr;
};

}  // namespace match_testing
