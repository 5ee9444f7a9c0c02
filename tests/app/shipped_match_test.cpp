// The shipped game played headless from the start-up scene: the loading screen, the first
// level's tutorial, the countdown and a minute of play with the player walking and throwing
// through the real joystick, the result screen, and "Next" on to the second level, with the
// analytics a device would send. The match's invariants are checked every frame.

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/match/game_root.h"
#include "game/player/player_controller.h"
#include "register_types.h"
#include "session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class ShippedMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAllTypes(engine::data::Registry::Global());
        dataDir = fs::temp_directory_path() / ("ga-shipped-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        app::CommonOptions options;
        options.assetsDir = GA_ASSETS_DIR;
        options.dataDir = dataDir;
        options.offline = true;  // the loading screen does not wait for ads
        options.seed = seed;
        auto opened = app::Session::Open(options);
        ASSERT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().message);
        session = std::move(opened.value());
    }
    void TearDown() override {
        if (session) session->world().Quit();
        session.reset();
        fs::remove_all(dataDir);
    }

    engine::World& world() { return session->world(); }

    // A press and release on the middle of the named control (what a finger does).
    void Tap(const char* name) {
        engine::SceneObject* control = world().Find(name);
        ASSERT_NE(control, nullptr) << name;
        const glm::vec2 at = control->GetComponent<engine::ui::UiRect>()->screenRect().center();
        ASSERT_EQ(ui().RaycastTop(at), control->GetComponent<engine::ui::UiRect>()) << name << " is not on top";
        ui().PointerDown(0, at);
        ui().PointerUp(0, at);
        world().Tick(kDt);
    }
    // The first level's tutorial as a player does it: a drag (aim), then letting go (throw).
    void DoTheTutorialsSteps() {
        const glm::vec2 at = ui().screenSize() * 0.5f;
        ui().PointerDown(0, at);
        ui().PointerMove(0, at + glm::vec2(200, 0));
        world().Tick(kDt);
        ui().PointerUp(0, at + glm::vec2(200, 0));
        world().Tick(kDt);
    }
    engine::ui::UiSystem& ui() { return world().System<engine::ui::UiSystem>(); }

    // Steps frames until `done` holds, checking the invariants each frame.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double end = world().clock().time + seconds;
        while (!done() && world().clock().time < end) {
            world().Tick(kDt);
            CheckInvariants();
        }
        return done();
    }

    // At most one crown shows; no character in play stands outside the arena's walls; no score
    // goes down.
    void CheckInvariants() {
        const GameRoot* root = GameRoot::Instance();
        if (!root || !root->LeaderBoardController) return;
        EXPECT_LE(world().FindObjectsWithTag("Crown").size(), 1u);
        for (const char* tag : {"Player", "Enemy", "Allies"})
            for (const engine::SceneObject* o : world().FindObjectsWithTag(tag)) {
                // A knocked-out character is hidden, and may ride its catcher's hook (see the note).
                const HookVictim* victim = o->GetComponent<HookVictim>();
                if (victim && victim->RootGO && !victim->RootGO->activeSelf()) continue;
                const glm::vec3 p = o->placement().position();
                EXPECT_LE(std::abs(p.x), 20.5f) << o->name();
                EXPECT_LE(std::abs(p.z), 20.5f) << o->name();
            }
        const auto& data = root->LeaderBoardController->CurrentData;
        if (scores.size() != data.size()) scores.assign(data.size(), 0);
        for (std::size_t i = 0; i < data.size(); ++i) {
            EXPECT_GE(data[i]->Score, scores[i]) << data[i]->NickName;
            scores[i] = data[i]->Score;
        }
    }

    // The pilot: the finger goes down, drags toward the nearest enemy (the joystick's axes are
    // the world's X and Z) and lifts when the enemy is within reach, which throws; out of reach
    // it walks on. Until the match has ended.
    void PlayUntilTheEnd(const GameRoot& root) {
        const float reach = root.GameSettings->HookDistance * 0.9f;
        auto ended = [&] { return root.stateMachine->IsInState(GameRoot::States::EndGame); };
        const glm::vec2 finger{540, 500};
        const double giveUp = world().clock().time + 300.0;
        while (!ended() && world().clock().time < giveUp) {
            const engine::SceneObject* player = world().FindWithTag("Player");
            const engine::SceneObject* target = Nearest(player, "Enemy");
            if (!player || !target) {
                StepUntil(ended, 0.2);
                continue;
            }
            const glm::vec3 to = target->placement().position() - player->placement().position();
            const glm::vec2 way =
                glm::length(glm::vec2(to.x, to.z)) > 0.01f ? glm::normalize(glm::vec2(to.x, to.z)) : glm::vec2(0, 1);
            ui().PointerDown(0, finger);
            StepUntil(ended, 0.05);
            ui().PointerMove(0, finger + way * 120.0f);
            StepUntil(ended, glm::length(to) > reach ? 0.4 : 0.3);  // walk, or turn to face it
            ui().PointerUp(0, finger + way * 120.0f);
            StepUntil(ended, glm::length(to) > reach ? 0.0 : 1.2);  // the throw out and back
        }
    }

    const engine::SceneObject* Nearest(const engine::SceneObject* from, const char* tag) {
        const engine::SceneObject* best = nullptr;
        float bestDistance = 1e9f;
        for (const engine::SceneObject* o : world().FindObjectsWithTag(tag)) {
            const float d = glm::distance(o->placement().position(), from->placement().position());
            if (d < bestDistance) bestDistance = d, best = o;
        }
        return best;
    }

    fs::path dataDir;
    std::unique_ptr<app::Session> session;
    std::vector<int> scores;
    std::uint64_t seed = 7;
};

TEST_F(ShippedMatch, FromTheStartUpSceneToTheResultAndOnToTheSecondLevel) {
    engine::log::Capture log;
    ASSERT_TRUE(session->Start("scenes/startup.json").ok());
    ASSERT_TRUE(StepUntil([] { return GameRoot::Instance() != nullptr; }, 10.0)) << "the loading screen loads the game";
    world().Tick(kDt);
    GameRoot* root = GameRoot::Instance();
    ASSERT_EQ(root->CurrentLevelData, root->GameSettings->LevelSettings->_levels[0]);
    ASSERT_EQ(root->LeaderBoardController->CurrentData.size(), 2u) << "one enemy and the player";
    EXPECT_TRUE(root->LeaderBoardController->CurrentData[1]->IsPlayer);

    // The tutorial waits for its steps, then the countdown releases everyone. A first launch
    // also asks for the terms of service over everything: the press that closes that dialog
    // does not count.
    engine::SceneObject* tutorial = root->_levelBuilderState->TutorialPanel.get();
    ASSERT_TRUE(tutorial && tutorial->activeSelf());
    StepUntil([] { return false; }, 1.0);
    EXPECT_TRUE(root->stateMachine->IsInState(GameRoot::States::LevelInitialization));
    Tap("Close");
    EXPECT_TRUE(tutorial->activeSelf());
    DoTheTutorialsSteps();
    EXPECT_FALSE(tutorial->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return root->GameCanStarted; }, 6.0));

    // The player plays: it walks toward the nearest enemy and lets go to throw when in reach.
    PlayUntilTheEnd(*root);
    ASSERT_TRUE(root->stateMachine->IsInState(GameRoot::States::EndGame));

    int total = 0;
    for (const auto& record : root->LeaderBoardController->CurrentData) total += record->Score;
    EXPECT_GT(total, 0) << "somebody caught somebody in a minute of play";

    // The result screen, a win or a loss, and "Next" through the start-up scene to level 2.
    const EndGameState& end = *root->_endGameState;
    EXPECT_TRUE(end.ResultPanel->activeSelf());
    EXPECT_FALSE(end.IngamePanel->activeSelf());
    EXPECT_NE(end.WinPanel->activeSelf(), end.LosePanel->activeSelf());
    world().Tick(kDt);
    Tap("Next");
    world().Tick(kDt);
    EXPECT_EQ(world().currentSceneIndex(), 0) << "back through the start-up scene";
    ASSERT_TRUE(StepUntil([] { return GameRoot::Instance() != nullptr; }, 10.0));
    world().Tick(kDt);
    root = GameRoot::Instance();
    EXPECT_EQ(root->CurrentLevelData, root->GameSettings->LevelSettings->_levels[1]);
    EXPECT_TRUE(root->stateMachine->IsInState(GameRoot::States::GameState)) << "no tutorial after the first level";
    EXPECT_EQ(session->preferences().GetInt("Level"), 1);

    std::vector<std::string> events;
    std::ifstream in(dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line);
        events.push_back(event.at("event").get<std::string>() + " " + event.at("params")[0][1].dump());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"level_start 0", "level_finish 0", "level_start 1"}));
}

// The stick and the screen agree: held in a direction, it walks the player that way across the
// screen as the main camera shows it (right is right, up is away from the camera), whichever way
// it was going before.
TEST_F(ShippedMatch, ThePlayerWalksAcrossTheScreenTheWayTheStickIsHeld) {
    ASSERT_TRUE(session->Start("scenes/game.json").ok());
    world().Tick(kDt);
    GameRoot* root = GameRoot::Instance();
    ASSERT_NE(root, nullptr);
    DoTheTutorialsSteps();
    ASSERT_TRUE(StepUntil([&] { return root->GameCanStarted; }, 6.0));
    const engine::SceneObject* player = world().FindWithTag("Player");
    const engine::render::Camera* camera = engine::render::Camera::Main(world());
    ASSERT_TRUE(player && camera);
    const auto* controller = player->GetComponent<PlayerController>();

    struct Hold {
        const char* name;
        glm::vec2 way;  // on screen, y up
    };
    const Hold holds[] = {{"right", {1, 0}}, {"up", {0, 1}}, {"left", {-1, 0}}, {"down", {0, -1}}, {"right", {1, 0}}};
    const glm::vec2 finger{540, 700};
    ui().PointerDown(0, finger);
    for (const Hold& h : holds) {
        ui().PointerMove(0, finger + h.way * 120.0f);
        StepUntil([] { return false; }, 0.2);  // turned to the stick
        const glm::vec3 from = player->placement().position();
        StepUntil([] { return false; }, 0.4);
        ASSERT_TRUE(controller->playerStateMachine->IsInState(PlayerController::PlayerStates::PlayerInput)) << h.name;
        // Both ends through the camera as it is now: the way the walk looks on screen.
        const glm::vec2 size = ui().screenSize();
        const glm::vec2 moved = glm::vec2(camera->WorldToScreenPoint(player->placement().position(), size)) -
                                glm::vec2(camera->WorldToScreenPoint(from, size));
        EXPECT_GT(glm::dot(moved, h.way), 0.9f * glm::length(moved))
            << h.name << ": moved " << moved.x << ", " << moved.y << " pixels";
        EXPECT_GT(glm::length(moved), 20.0f) << h.name;
    }
    ui().PointerUp(0, finger);
}

}  // namespace
