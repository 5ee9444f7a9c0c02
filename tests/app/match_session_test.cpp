// A headless match on the fixture game scene, driven as the program runs it: the test plays the
// parts of the level builder, the countdown and the result screen (firing the match triggers and
// raising the level events between frames) and checks what a player's device ends up with.

#include "engine/core/log.h"
#include "game/match/game_root.h"
#include "game/startup/test.h"
#include "register_types.h"
#include "session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

class MatchSession : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAllTypes(engine::data::Registry::Global());
        GameRoot::currentDebugLevel.reset();
        dataDir = fs::temp_directory_path() /
                  (std::string("ga-match-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    std::unique_ptr<app::Session> Open() {
        app::CommonOptions options;
        options.assetsDir = fs::path(GA_FIXTURES_DIR) / "match";
        options.dataDir = dataDir;
        options.offline = true;  // the loading screen does not wait for ads
        auto session = app::Session::Open(options);
        EXPECT_TRUE(session.ok()) << (session.ok() ? "" : session.error().message);
        return session.ok() ? std::move(session.value()) : nullptr;
    }

    static std::vector<nlohmann::json> ReadLines(const fs::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // Steps frames until `done` holds; false if it never does within `frames`.
    static bool StepUntil(engine::World& world, const std::function<bool()>& done, int frames = 1000) {
        for (int i = 0; i < frames && !done(); ++i) world.Tick(0.02f);
        return done();
    }

    fs::path dataDir;
};

TEST_F(MatchSession, AWholeMatchReachesTheDevice) {
    auto session = Open();
    ASSERT_NE(session, nullptr);
    engine::World& world = session->world();
    engine::log::Capture log;
    ASSERT_TRUE(session->Start("scenes/game.json").ok());
    session->world().Tick(0.02f);  // the game root starts before its first frame

    GameRoot* root = GameRoot::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->CurrentLevel(), 0);  // first launch: no stored level
    EXPECT_EQ(root->CurrentLevelData, root->GameSettings->LevelSettings->_levels[0]);
    EXPECT_TRUE(root->stateMachine->IsInState(GameRoot::States::LevelInitialization));

    root->SendLevelStarted();  // the level builder's part
    world.Tick(0.02f);
    root->Fire(GameRoot::Triggers::LevelInitialized);
    root->Fire(GameRoot::Triggers::RestartRequest);    // permitted nowhere
    for (int i = 0; i < 2995; ++i) world.Tick(0.02f);  // 59.9 s from level start
    root->Fire(GameRoot::Triggers::CanFinishLevel);
    root->SendLevelFinished(true, 1);  // the result screen's part
    root->GoNextLevel();
    world.Tick(0.02f);  // the start-up scene replaces the game scene at the end of the frame
    EXPECT_EQ(GameRoot::Instance(), nullptr);
    EXPECT_EQ(world.currentSceneIndex(), 0);
    ASSERT_TRUE(StepUntil(world, [] { return GameRoot::Instance() != nullptr; }));  // and the next match loads
    const std::vector<std::string> states = {"CURRENT STATE LevelInitialization", "CURRENT STATE GameState",
                                             "CURRENT STATE EndGame"};
    std::vector<std::string> seen;
    for (const auto& line : log.lines())
        if (line.starts_with("CURRENT STATE")) seen.push_back(line);
    EXPECT_EQ(seen, states);
    EXPECT_TRUE(log.contains("'RestartRequest' trigger is not configured for 'GameState' state."));
    EXPECT_TRUE(log.contains(
        "SendEvent:  level_number0 level_nameLevel_0 level_count0 level_diffstandart level_loop1 level_randomFalse"));

    // The next level is stored on disk, not only in memory.
    std::ifstream prefs(dataDir / "preferences.json");
    EXPECT_EQ(nlohmann::json::parse(prefs).at("Level"), 1);

    const auto events = ReadLines(dataDir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].at("event"), "level_start");
    EXPECT_EQ(events[1].at("event"), "level_finish");
    std::vector<std::string> keys;
    for (const auto& p : events[1].at("params")) keys.push_back(p.at(0));
    EXPECT_EQ(keys, (std::vector<std::string>{"level_number", "level_name", "level_count", "level_diff", "level_loop",
                                              "level_random", "result", "time", "progress"}));
    EXPECT_EQ(events[1].at("params")[6][1], "Won");
    EXPECT_EQ(events[1].at("params")[7][1], 59);  // 59.9 s truncated
    EXPECT_EQ(events[1].at("params")[8][1], 100);
}

TEST_F(MatchSession, TheStoredLevelPicksTheRecordAndRetryKeepsIt) {
    {
        auto session = Open();
        ASSERT_NE(session, nullptr);
        session->preferences().SetInt("Level", 1);
        ASSERT_TRUE(session->Start("scenes/game.json").ok());
        session->world().Tick(0.02f);  // the game root starts before its first frame
        GameRoot* root = GameRoot::Instance();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->CurrentLevelData, root->GameSettings->LevelSettings->_levels[1]);
        EXPECT_EQ(root->CurrentLevelData->LevelTimer, 45);
        root->GoRetry();
        session->world().Tick(0.02f);
    }
    std::ifstream prefs(dataDir / "preferences.json");
    EXPECT_EQ(nlohmann::json::parse(prefs).at("Level"), 1);
}

TEST_F(MatchSession, TheTestersRestartAdvancesTheLevelLikeNextLevel) {
    auto session = Open();
    ASSERT_NE(session, nullptr);
    session->preferences().SetInt("Level", 4);
    ASSERT_TRUE(session->Start("scenes/game.json").ok());
    session->world().Tick(0.02f);
    auto* restart = session->world().FindObjectOfType<::Test>();
    ASSERT_NE(restart, nullptr);
    restart->Restart();
    session->world().Tick(0.02f);
    EXPECT_EQ(session->world().currentSceneIndex(), 0);
    EXPECT_EQ(session->preferences().GetInt("Level"), 5);
}

TEST_F(MatchSession, DebugOverrideAdvancesAcrossSceneLoadsWithoutTouchingTheStore) {
    auto session = Open();
    ASSERT_NE(session, nullptr);
    auto settings = session->assets().Load<GameSettings>("settings/game.json");
    ASSERT_TRUE(settings.ok());
    settings.value()->DebugSettings = {.Enabled = true, .Level = 3, .Loop = false};
    ASSERT_TRUE(session->Start("scenes/game.json").ok());
    session->world().Tick(0.02f);  // the game root starts before its first frame
    std::vector<int> played;
    for (int match = 0; match < 3; ++match) {
        GameRoot* root = GameRoot::Instance();
        ASSERT_NE(root, nullptr);
        played.push_back(root->CurrentLevel());
        root->GoNextLevel();
        session->world().Tick(0.02f);   // start-up scene
        session->world().LoadScene(1);  // what the loading screen does
        session->world().Tick(0.02f);
    }
    EXPECT_EQ(played, (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(session->preferences().HasKey("Level"));
    settings.value()->DebugSettings = {};
}

TEST_F(MatchSession, TheShippedGameSceneWiresTheGameRootsSharedParts) {
    app::CommonOptions options;
    options.assetsDir = GA_ASSETS_DIR;
    options.dataDir = dataDir;
    options.offline = true;
    auto session = app::Session::Open(options);
    ASSERT_TRUE(session.ok()) << session.error().message;
    ASSERT_TRUE(session.value()->Start("scenes/game.json").ok());
    session.value()->world().Tick(0.02f);
    GameRoot* root = GameRoot::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->Joystick.get(), nullptr);
    EXPECT_NE(root->LeaderBoardController.get(), nullptr);
    ASSERT_NE(root->EnemyBoxCollider.get(), nullptr);
    ASSERT_NE(root->AlliesBoxCollider.get(), nullptr);
    EXPECT_NE(root->EnemyBoxCollider.get(), root->AlliesBoxCollider.get());
    EXPECT_TRUE(root->stateMachine->IsInState(GameRoot::States::LevelInitialization));
}

TEST_F(MatchSession, AGameSceneWithoutTheAnalyticsBridgeIsADataError) {
    const fs::path assets = dataDir / "assets";
    fs::create_directories(assets);
    fs::copy(fs::path(GA_FIXTURES_DIR) / "match", assets, fs::copy_options::recursive);
    std::ofstream(assets / "scenes/game.json") << R"({ "type": "Scene", "objects": [
        { "name": "GameRoot", "components": [ { "type": "GameRoot", "GameSettings": "settings/game.json" } ] } ] })";
    app::CommonOptions options;
    options.assetsDir = assets;
    options.dataDir = dataDir;
    auto session = app::Session::Open(options);
    ASSERT_FALSE(session.ok());
    EXPECT_NE(session.error().message.find("scenes/game.json"), std::string::npos) << session.error().message;
    EXPECT_NE(session.error().message.find("LvlEvents"), std::string::npos) << session.error().message;
}

}  // namespace
