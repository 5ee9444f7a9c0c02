// Headless matches on the fixture game scene, driven as the program runs it (a press dismisses
// the tutorial, the result screen's button goes on), what a player's device ends up with, and
// the game data the program refuses to start with.

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/match/game_root.h"
#include "game/startup/test.h"
#include "register_types.h"
#include "scratch_dir.h"
#include "session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Gives each test its own device directory, named after the test, and opens sessions on the
// fixture's assets with it. What a session stores there can be read back as files, while it runs
// or after it has closed.
class MatchSession : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAllTypes(engine::data::Registry::Global());
        dataDir = testing_support::ScratchDir(std::string("match-") +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left behind: a leftover preferences.json
        // with a Level in it would break the tests that count on a first launch.
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    // Records a failure and returns null when the session does not open, because gtest's ASSERT
    // macros cannot be used in a function that returns a value. Callers therefore assert on the
    // pointer before using it.
    std::unique_ptr<app::Session> Open() {
        app::CommonOptions options;
        options.assetsDir = fs::path(GA_FIXTURES_DIR) / "match";
        options.dataDir = dataDir;
        options.offline = true;  // the loading screen does not wait for ads
        auto session = app::Session::Open(options);
        EXPECT_TRUE(session.ok()) << (session.ok() ? "" : session.error().message);
        return session.ok() ? std::move(session.value()) : nullptr;
    }

    // Expects one JSON value per line. A file that cannot be opened gives an empty list, so
    // callers check the size before indexing; a blank or malformed line throws.
    static std::vector<nlohmann::json> ReadLines(const fs::path& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // Steps frames until `done` holds; false if it never does within `frames`.
    static bool StepUntil(engine::World& world, const std::function<bool()>& done, int frames = 1000) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the loop, so the last step counts. It runs at least twice and must have
        // no side effects. The default 1000 frames are 20 s of game time.
        for (int i = 0; i < frames && !done(); ++i) world.Tick(0.02f);
        return done();
    }

    fs::path dataDir;
};

TEST_F(MatchSession, AWholeMatchReachesTheDevice) {
    auto session = Open();
    ASSERT_NE(session, nullptr);
    engine::World& world = session->world();
    // Captures from before Start, so that the first LevelInitialization line is among those
    // compared further down.
    engine::log::Capture log;
    ASSERT_TRUE(session->Start("scenes/game.json").ok());
    world.Tick(0.02f);  // the game root starts before its first frame

    // The root and what is reached through it belong to the loaded scene. These pointers must not
    // be used once the scene is replaced, which is why the later checks ask for Instance() again.
    GameRoot* root = GameRoot::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->CurrentLevel(), 0);  // first launch: no stored level
    EXPECT_EQ(root->CurrentLevelData, root->GameSettings->LevelSettings->_levels[0]);
    // The tutorial holds the match until the first press.
    EXPECT_TRUE(root->stateMachine->IsInState(GameRoot::States::LevelInitialization));
    engine::SceneObject* tutorial = root->_levelBuilderState->TutorialPanel.get();
    ASSERT_TRUE(tutorial && tutorial->activeSelf());
    auto& ui = world.System<engine::ui::UiSystem>();
    ui.PointerDown(0, {540, 960});
    ui.PointerUp(0, {540, 960});
    world.Tick(0.02f);
    EXPECT_FALSE(tutorial->activeSelf());
    world.Tick(0.02f);  // the tutorial ends a frame after the press
    EXPECT_TRUE(root->stateMachine->IsInState(GameRoot::States::GameState));
    // The refusal has to leave the machine where it is: the log line is checked below, and a
    // re-entry would show up as a second GameState in the list of states.
    root->Fire(GameRoot::Triggers::RestartRequest);  // permitted nowhere

    // The countdown (4 s) and the fixture's 30-second timer, then the result screen.
    ASSERT_TRUE(StepUntil(
        world, [&] { return root->stateMachine->IsInState(GameRoot::States::EndGame); }, 2000));
    // The 34 is the 4 s countdown plus the 30 s timer, well inside the 40 s that 2000 frames
    // allow. The tolerance of 0.03 lets the end come one 0.02 s frame early or late, but not two.
    EXPECT_NEAR(world.clock().time, 0.08 + 34.0, 0.03);
    const EndGameState& end = *root->_endGameState;
    EXPECT_TRUE(end.ResultPanel->activeSelf());
    EXPECT_FALSE(end.IngamePanel->activeSelf());
    EXPECT_EQ(end.LosePlaceLabel->text(), "0 Kills!");

    engine::SceneObject* next = world.Find("Next");
    ASSERT_NE(next, nullptr);
    next->GetComponent<engine::ui::Button>()->Click();  // the result screen's "Next"
    world.Tick(0.02f);  // the start-up scene replaces the game scene at the end of the frame
    EXPECT_EQ(GameRoot::Instance(), nullptr);
    EXPECT_EQ(world.currentSceneIndex(), 0);
    ASSERT_TRUE(StepUntil(world, [] { return GameRoot::Instance() != nullptr; }));  // and the next match loads
    world.Tick(0.02f);
    // Finishing level 0 moved the stored level on to 1, so the new root picks the second record.
    EXPECT_EQ(GameRoot::Instance()->CurrentLevelData, GameRoot::Instance()->GameSettings->LevelSettings->_levels[1]);
    EXPECT_TRUE(GameRoot::Instance()->stateMachine->IsInState(GameRoot::States::GameState)) << "no tutorial now";

    std::vector<std::string> seen;  // the match machine's states (the player's machine logs too)
    // Whole lines are compared, in log order, so states of the player's machine such as ExitState
    // drop out. The first match gives three entries and the second, still being played, gives two.
    for (const auto& line : log.lines())
        for (const std::string state : {"LevelInitialization", "GameState", "EndGame"})
            if (line == "CURRENT STATE " + state) seen.push_back(state);
    EXPECT_EQ(seen, (std::vector<std::string>{"LevelInitialization", "GameState", "EndGame", "LevelInitialization",
                                              "GameState"}));
    EXPECT_TRUE(log.contains("CURRENT STATE ExitState")) << "the player left play at the end";
    EXPECT_TRUE(log.contains("'RestartRequest' trigger is not configured for 'GameState' state."));
    EXPECT_TRUE(log.contains(
        "SendEvent:  level_number0 level_nameLevel_0 level_count0 level_diffstandart level_loop1 level_randomFalse"));

    // The next level is stored on disk, not only in memory.
    std::ifstream prefs(dataDir / "preferences.json");
    // Read while the session is still open, so the value must have been written when the level
    // advanced and not when the session closes.
    EXPECT_EQ(nlohmann::json::parse(prefs).at("Level"), 1);

    const auto events = ReadLines(dataDir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 3u);  // level 0 start and finish, level 1 start
    EXPECT_EQ(events[0].at("event"), "level_start");
    EXPECT_EQ(events[1].at("event"), "level_finish");
    EXPECT_EQ(events[2].at("event"), "level_start");
    std::vector<std::string> keys;
    // Each parameter is a [name, value] pair in an array, so the order is part of what is checked.
    // The indices used below rest on it: 6 is the result and 7 the time.
    for (const auto& p : events[1].at("params")) keys.push_back(p.at(0));
    EXPECT_EQ(keys, (std::vector<std::string>{"level_number", "level_name", "level_count", "level_diff", "level_loop",
                                              "level_random", "result", "time", "progress"}));
    EXPECT_EQ(events[1].at("params")[6][1], "Lost");
    // The comparison is exact, so the few frames of the tutorial must not show: a time of 34.06
    // would fail.
    EXPECT_EQ(events[1].at("params")[7][1], 34);  // from level start: tutorial, countdown, timer
}

// Retry must reload the match without moving the stored level, unlike GoNextLevel.
TEST_F(MatchSession, TheStoredLevelPicksTheRecordAndRetryKeepsIt) {
    {
        // The inner block closes the session before the file is read, so the check sees what the
        // device is left with.
        auto session = Open();
        ASSERT_NE(session, nullptr);
        // Set before Start, because the root chooses its level record while the scene starts up.
        session->preferences().SetInt("Level", 1);
        ASSERT_TRUE(session->Start("scenes/game.json").ok());
        session->world().Tick(0.02f);  // the game root starts before its first frame
        GameRoot* root = GameRoot::Instance();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->CurrentLevelData, root->GameSettings->LevelSettings->_levels[1]);
        // Differs from level 0's 30 seconds, so this also shows that the second level file was
        // read.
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
    // The leading :: is needed: inside a fixture, plain Test finds the base class ::testing::Test
    // and not the game's component.
    auto* restart = session->world().FindObjectOfType<::Test>();
    ASSERT_NE(restart, nullptr);
    restart->Restart();
    session->world().Tick(0.02f);
    EXPECT_EQ(session->world().currentSceneIndex(), 0);
    EXPECT_EQ(session->preferences().GetInt("Level"), 5);
}

// The override starts at level 3 and each GoNextLevel adds one, so three matches play 3, 4 and 5.
// The count has to outlive the scene, since each match gets a new root, and yet must not reach the
// preferences.
TEST_F(MatchSession, DebugOverrideAdvancesAcrossSceneLoadsWithoutTouchingTheStore) {
    auto session = Open();
    ASSERT_NE(session, nullptr);
    auto settings = session->assets().Load<GameSettings>("settings/game.json");
    ASSERT_TRUE(settings.ok());
    // Edits the loaded settings object in place, before Start, so that the scene's root finds the
    // override when it picks its first level.
    settings.value()->DebugSettings = {.Enabled = true, .Level = 3, .Loop = false};
    ASSERT_TRUE(session->Start("scenes/game.json").ok());
    session->world().Tick(0.02f);  // the game root starts before its first frame
    std::vector<int> played;
    for (int match = 0; match < 3; ++match) {
        GameRoot* root = GameRoot::Instance();
        // Fetched anew in each pass, because GoNextLevel ends with the previous root's scene being
        // replaced.
        ASSERT_NE(root, nullptr);
        played.push_back(root->CurrentLevel());
        root->GoNextLevel();
        session->world().Tick(0.02f);   // start-up scene
        // Requests the game scene directly, so the test need not wait for the loading screen; the
        // next Tick brings the new root up.
        session->world().LoadScene(1);  // what the loading screen does
        session->world().Tick(0.02f);
    }
    EXPECT_EQ(played, (std::vector<int>{3, 4, 5}));
    EXPECT_FALSE(session->preferences().HasKey("Level"));
    // Puts the defaults back in the shared settings object, so the override does not outlast this
    // test in it.
    settings.value()->DebugSettings = {};
}

// Uses the shipped assets instead of the fixture, so a reference left unset in the real scene is
// caught here.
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
    // Two references naming the same collider would pass both null checks above.
    EXPECT_NE(root->EnemyBoxCollider.get(), root->AlliesBoxCollider.get());
    EXPECT_TRUE(root->stateMachine->IsInState(GameRoot::States::LevelInitialization));
}

// Game data the program refuses to start with: one edit of the fixture each, and the error line
// that names the file and the field.
struct RefusedCase {
    // Becomes the end of the gtest name, so it must be unique and hold nothing but letters, digits
    // and underscores.
    const char* name;
    const char* file;  // edited in a copy of the fixture
    // Must match the file's text exactly, spacing included; the first occurrence is the one
    // replaced.
    const char* from;  // text replaced (empty: the whole file becomes `to`)
    const char* to;
    const char* error;  // part of the error message
};
// Without this gtest prints the struct as raw bytes, which say nothing about the case. It has to
// stay in the struct's namespace to be found.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface and not TestWithParam, because MatchSession already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class RefusedGameData : public MatchSession, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedGameData, NamesTheFileAndTheField) {
    const RefusedCase& c = GetParam();
    // The copy lies inside dataDir, so TearDown removes it too and the fixture itself is never
    // edited.
    const fs::path assets = dataDir / "assets";
    fs::create_directories(assets);
    fs::copy(fs::path(GA_FIXTURES_DIR) / "match", assets, fs::copy_options::recursive);
    std::string text;
    if (*c.from) {
        std::ifstream in(assets / c.file);
        text.assign(std::istreambuf_iterator<char>(in), {});
        const auto at = text.find(c.from);
        // Stops the test when the fixture's text has changed; otherwise an unedited copy would be
        // opened and the failure would point at the wrong cause.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
    } else {
        text = c.to;
    }
    // The temporary stream is closed at the end of this statement, so the edit is on disk before
    // Open reads it.
    std::ofstream(assets / c.file, std::ios::trunc) << text;

    app::CommonOptions options;
    options.assetsDir = assets;
    options.dataDir = dataDir;
    auto session = app::Session::Open(options);
    // The refusal has to come from Open, before any scene is started.
    ASSERT_FALSE(session.ok());
    EXPECT_NE(session.error().message.find(c.error), std::string::npos) << session.error().message;
}

// Where an entry is cut out, the text includes its trailing comma, so the file stays valid JSON
// and the refusal comes from the game's own check and not from the parser. BlankNickNames edits
// nicknames.txt but expects settings/game.json in the message, since the field that names the list
// is there. EnemyWithoutBotController gives an enemy the player's template.
INSTANTIATE_TEST_SUITE_P(
    GameScene, RefusedGameData,
    ::testing::Values(
        RefusedCase{"NoAnalyticsBridge", "scenes/game.json",
                    R"({ "name": "Analytics", "components": [ { "type": "LvlEvents" }, { "type": "Analytics" } ] },)",
                    "", "to contain a LvlEvents component"},
        RefusedCase{"NoEndGameState", "scenes/game.json", R"("_endGameState": "GameRoot/End",)", "",
                    "scenes/game.json: /objects: expected the GameRoot's _endGameState to name the object with the "
                    "scene's EndGameState, got none"},
        RefusedCase{"NoLevelBuilder", "scenes/game.json", R"("_levelBuilderState": "GameRoot/LevelBuilder",)", "",
                    "expected the GameRoot's _levelBuilderState"},
        RefusedCase{"ButtonBoundToAMissingOperation", "scenes/game.json", R"("operation": "GoRetry")",
                    R"("operation": "Retry")",
                    "/onClick/0/operation: expected an operation of GameRoot (one of: GoNextLevel, GoRetry), got "
                    "\"Retry\""},
        RefusedCase{"ButtonBoundToAnObjectWithoutTheComponent", "scenes/game.json",
                    R"({ "object": "GameRoot", "component": "GameRoot", "operation": "GoRetry" })",
                    R"({ "object": "HUD", "component": "GameRoot", "operation": "GoRetry" })",
                    "/onClick/0/object: expected a path to an object with a GameRoot, got \"HUD\" ("},
        RefusedCase{"SpawnPointOffTheMesh", "levels/level1.json", "[0, 0, -4]", "[30, 0, -4]",
                    "levels/level1.json: /Player/Position: expected a spawn point on the navigation mesh of the game "
                    "scene, got [30, 0, -4], off the mesh"},
        RefusedCase{"EnemyWithoutBotController", "levels/level0.json", "", R"({ "type": "LevelData",
                    "Player": { "Character": "templates/player.json" },
                    "Enemies": [ { "Character": "templates/player.json", "Position": [0, 0, 3] } ] })",
                    "levels/level0.json: /Enemies/0/Character: expected an enemy's template (its root tagged \"Enemy\" "
                    "with a BotController)"},
        RefusedCase{"BlankNickNames", "settings/nicknames.txt", "", "\n  \r\n\n",
                    "settings/game.json: /NickNames: expected a nick-name list with at least one name"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
