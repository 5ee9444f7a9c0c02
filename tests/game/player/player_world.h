#pragma once
// PlayerWorld: the shipped player template in a headless world on the virtual clock, with what
// it needs of a game scene: a floor, the game root (settings, joystick, leaderboard) and the
// floating joystick driven by pointer events. Enemies and allies are the hook tests' stand-ins
// (test_characters.h). One frame is one physics step (0.02 s).

#include "engine/data/asset_database.h"
#include "engine/physics/box_collider.h"
#include "game/match/game_root.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_controller.h"
#include "game/player/player_input_state.h"
#include "game/player/player_respawn_state.h"
#include "joystick_rig.h"
#include "register_types.h"
#include "test_characters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Test messages name the player's states.
inline void PrintTo(PlayerController::PlayerStates s, std::ostream* os) { *os << engine::EnumName(s); }

namespace testing_support {

class PlayerWorld : public JoystickRig {
  public:
    using States = PlayerController::PlayerStates;
    static constexpr glm::vec2 kPress{500, 400};  // screen pixels inside the joystick's area
    static constexpr float kDt = 0.02f;

    std::unique_ptr<engine::data::AssetDatabase> db;
    std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();
    GameRoot* root = nullptr;
    LeaderBoardController* board = nullptr;
    PlayerController* player = nullptr;
    PlayerAttackState* attack = nullptr;
    PlayerInputState* input = nullptr;
    HookController* head = nullptr;
    engine::SceneObject* hook = nullptr;  // the object the throw moves
    int scoreEvents = 0;

    PlayerWorld() {
        auto& registry = engine::data::Registry::Global();
        RegisterAllTypes(registry);
        db = std::make_unique<engine::data::AssetDatabase>(GA_ASSETS_DIR, registry);
        db->MakeCurrent();
        settings->HookDistance = 4.0f;
        settings->StartHookTime = 0.4f;
        settings->EndHookTime = 0.4f;
        settings->HookImpactDelay = 0.2f;
        settings->RespawnDelay = 2.0f;
        settings->LevelSettings = std::make_shared<LevelsSetting>();
        settings->LevelSettings->_levels.push_back(std::make_shared<LevelData>());
        settings->ImpactEffect = Template("templates/effects/impact.json");
        settings->DeathEffect = Template("templates/effects/death.json");
        Build();
        engine::World::ConstructionScope scope(t.world);
        auto& floor = t.Create("Floor");
        floor.placement().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
        root = &t.Create("GameRoot").AddComponent<GameRoot>();
        root->GameSettings = settings;
        root->Joystick = engine::HandleTo(stick);
        board = &t.Create("LeaderBoard").AddComponent<LeaderBoardController>();
        root->LeaderBoardController = engine::HandleTo(board);
        board->PlayerScoreChangedEvent.Subscribe([this](const std::shared_ptr<CharacterData>&) { ++scoreEvents; });
    }

    std::shared_ptr<engine::data::Template> Template(const char* path) {
        auto loaded = db->Load<engine::data::Template>(path);
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().message);
        return loaded ? loaded.value() : nullptr;
    }

    // Builds the player from its template at `at` facing +Z, registers its score record after
    // every character registered so far (as the level builder does) and starts it.
    PlayerController& SpawnPlayer(glm::vec3 at = {0, 0, 0}) {
        engine::SceneObject& o =
            engine::data::Instantiate(t.world, *Template("templates/player.json"), at, glm::quat(1, 0, 0, 0));
        player = o.GetComponent<PlayerController>();
        player->SpawnPoint = at;
        player->CharacterData = std::make_shared<CharacterData>(CharacterData{"Player", 0, true});
        board->CurrentData.push_back(player->CharacterData);
        attack = o.GetComponent<PlayerAttackState>();
        input = o.GetComponent<PlayerInputState>();
        head = player->HookController.get();
        hook = attack->Hook.get();
        t.Step();
        return *player;
    }
    // A stand-in bot with a score record registered now.
    TestCharacter Bot(const std::string& tag, glm::vec3 at, float yaw, int score = 0) {
        TestCharacter c = MakeTestCharacter(t, tag, at, yaw);
        board->CurrentData.push_back(std::make_shared<CharacterData>(CharacterData{tag, score, false}));
        return c;
    }

    States state() const { return player->playerStateMachine->currentState(); }
    double now() const { return t.world.clock().time; }
    // The countdown has ended: the player goes from PlayerInit to PlayerInput.
    void Play() {
        root->GameCanStarted = true;
        t.Step();
    }
    // A finger down on the joystick (dragged by `stick` base radii), and up; a frame each.
    void Press(glm::vec2 stick = {0, 0}) {
        ui.PointerDown(0, kPress);
        if (stick != glm::vec2(0, 0)) ui.PointerMove(0, kPress + stick * 100.0f);
        t.Step();
    }
    void Release() {
        ui.PointerUp(0, kPress);
        t.Step();
    }
    // Press and release: the release frame fires the attack. Returns the time of that frame.
    double Tap() {
        Press();
        Release();
        return now();
    }
    // Steps frames until `done` holds (at most `limit` seconds); returns the game time then.
    double StepUntil(const std::function<bool()>& done, double limit = 10.0) {
        const double end = now() + limit;
        while (!done() && now() < end) t.Step();
        EXPECT_TRUE(done()) << "not reached within " << limit << " s";
        return now();
    }
    double StepUntilState(States s, double limit = 10.0) {
        return StepUntil([this, s] { return state() == s; }, limit);
    }
    float HookZ() const { return hook->placement().localPosition().z; }
};

}  // namespace testing_support
