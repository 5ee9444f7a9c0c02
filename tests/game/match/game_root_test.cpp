// The game root on a hand-built world: which level it plays and stores, with and without the debug
// override, and the entry records its match machine hands to the state components.

#include "game/match/game_root.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/services.h"
#include "scratch_dir.h"
#include "test_world.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <limits>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A state component that only records the entry record it receives.
template <class State>
struct StateProbe : State {
    // Does not call State's own handler, so entering the state builds no level and starts no
    // countdown. The shared pointer keeps the entry record alive after the transition, for the
    // test to inspect.
    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override {
        entered = true;
        record = data;
    }
    bool entered = false;
    std::shared_ptr<OrrinStateMachine::EnterDataBase> record;
};

// Gives each test a preferences file of its own and settings with two levels. The members are
// destroyed in reverse order, so the service scope goes before the store it refers to.
class GameRootTest : public testing::Test {
  protected:
    void SetUp() override {
        // The running test's name, which includes the case name in a parameterised test, keeps
        // stored levels apart. The += adds the extension to the path's last part and not a new
        // directory.
        file = testing_support::ScratchDir(std::string("root-") +
                                           testing::UnitTest::GetInstance()->current_test_info()->name()) += ".json";
        // A file left by an interrupted run would supply a "Level" value, so it has to go before
        // Preferences opens it.
        fs::remove(file);
        store = std::make_unique<engine::Preferences>(file);
        scope = std::make_unique<engine::ServiceScope<engine::Preferences>>(*store);
        settings = std::make_shared<GameSettings>();
        settings->LevelSettings = std::make_shared<LevelsSetting>();
        // Level numbers may run past these two entries: some tests store 4 or 7 and look only at
        // the number.
        for (int i = 0; i < 2; ++i) settings->LevelSettings->_levels.push_back(std::make_shared<LevelData>());
    }
    void TearDown() override {
        scope.reset();
        fs::remove(file);
    }

    // A game root with its settings in place before its creation handler runs, as the loader does.
    GameRoot& MakeRoot() {
        // The scope stays open until the function returns, so the settings and both state handles
        // are set before it closes.
        engine::World::ConstructionScope building(w.world);
        auto& object = w.Create("GameRoot");
        auto& root = object.AddComponent<GameRoot>();
        root.GameSettings = settings;
        root._levelBuilderState = engine::HandleTo(object.AddComponent<StateProbe<LevelBuilderState>>());
        root._gameState = engine::HandleTo(w.Create("Play").AddComponent<StateProbe<GameState>>());
        return root;
    }

    testing_support::TestWorld w;
    fs::path file;
    std::unique_ptr<engine::Preferences> store;
    std::unique_ptr<engine::ServiceScope<engine::Preferences>> scope;
    std::shared_ptr<GameSettings> settings;
};

// Levels played by three matches in a row (each "next level" writes CurrentLevel + 1), and what
// ends up in the store.
struct LevelCase {
    const char* name;
    DebugSettings debug;
    // nullopt leaves the key out of the store, as on a first launch; this is not the same as
    // storing 0.
    std::optional<int> stored;
    std::vector<int> played;
    // nullopt means that the key must still be absent after the three matches.
    std::optional<int> storedAfter;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class CurrentLevelTable : public GameRootTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(CurrentLevelTable, FollowsTheStoreOrTheOverride) {
    const LevelCase& c = GetParam();
    settings->DebugSettings = c.debug;
    if (c.stored) store->SetInt("Level", *c.stored);
    GameRoot& root = MakeRoot();
    std::vector<int> played;
    // Each round reads the level before it writes the next one, so an override that loops shows up
    // as the same number three times.
    for (int match = 0; match < 3; ++match) {
        played.push_back(root.CurrentLevel());
        root.SetCurrentLevel(root.CurrentLevel() + 1);
    }
    EXPECT_EQ(played, c.played);
    // A second Preferences object reads the file afresh, so the check covers what SetCurrentLevel
    // has put on disk and not just what the first store holds in memory.
    EXPECT_EQ(engine::Preferences(file).HasKey("Level"), c.storedAfter.has_value());
    if (c.storedAfter) {
        EXPECT_EQ(engine::Preferences(file).GetInt("Level"), *c.storedAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CurrentLevelTable,
    testing::Values(
        LevelCase{"FirstLaunch", {}, std::nullopt, {0, 1, 2}, 3}, LevelCase{"StoredLevel", {}, 7, {7, 8, 9}, 10},
        LevelCase{"OverrideLoops", {.Enabled = true, .Level = 3, .Loop = true}, std::nullopt, {3, 3, 3}, std::nullopt},
        LevelCase{"OverrideAdvances", {.Enabled = true, .Level = 3, .Loop = false}, 5, {3, 4, 5}, 5},
        LevelCase{"NegativeStoredLevel", {}, -3, {0, 1, 2}, 3}),
    testing_support::CaseName());

TEST_F(GameRootTest, ASecondRootIsRefusedAndItsSettingsDoNotBecomeTheInstance) {
    GameRoot& first = MakeRoot();
    auto otherSettings = std::make_shared<GameSettings>();
    // Both settings objects share the same levels but are different pointers, so comparing the
    // instance with `settings` shows whose settings are in force.
    otherSettings->LevelSettings = settings->LevelSettings;
    {
        engine::World::ConstructionScope building(w.world);
        w.Create("SecondRoot").AddComponent<GameRoot>().GameSettings = otherSettings;
    }
    w.Step();
    EXPECT_EQ(GameRoot::Instance(), &first);
    EXPECT_EQ(GameSettings::Instance(), settings);
}

TEST_F(GameRootTest, ADamagedStoredLevelIsWarnedOnceAndPlaysTheFirstLevel) {
    store->SetInt("Level", std::numeric_limits<int>::min());
    // Capturing starts before the root exists, so a warning given during its creation is counted
    // too. The count of 1 also covers the later CurrentLevel() call: reading the level again must
    // not repeat the warning.
    engine::log::Capture log;
    GameRoot& root = MakeRoot();
    w.Step();
    EXPECT_EQ(root.CurrentLevelData, settings->LevelSettings->_levels[0]);
    EXPECT_EQ(root.CurrentLevel(), 0);
    EXPECT_EQ(log.count("warning: preferences: /Level: expected a level number of 0 or more, got -2147483648; level 0 "
                        "is played"),
              1u);
}

TEST_F(GameRootTest, TheLargestLevelNumberIsPlayedAgainInsteadOfWrapping) {
    store->SetInt("Level", std::numeric_limits<int>::max());
    GameRoot& root = MakeRoot();
    // Stands in for loading a scene: it reports success and leaves the world as it is, so the root
    // can still be used after GoNextLevel.
    w.world.SetSceneLoader([](engine::World&, int) -> engine::Result<void> { return engine::Ok(); });
    root.GoNextLevel();
    // Adding 1 to the largest int would overflow, which is undefined for signed numbers, so the
    // stored value has to stay where it is.
    EXPECT_EQ(engine::Preferences(file).GetInt("Level"), std::numeric_limits<int>::max());
}

TEST_F(GameRootTest, MachineHandsTheLevelToItsStateComponents) {
    store->SetInt("Level", 1);
    GameRoot& root = MakeRoot();
    engine::log::Capture log;
    w.Step();  // start-up: enters LevelInitialization at once
    EXPECT_EQ(root.CurrentLevelData, settings->LevelSettings->_levels[1]);
    auto* builder = root._levelBuilderState.get();
    // Casting to a reference throws on a wrong type, so a mistaken component or record fails the
    // test here instead of giving a null pointer.
    auto& builderProbe = dynamic_cast<StateProbe<LevelBuilderState>&>(*builder);
    ASSERT_TRUE(builderProbe.entered);
    EXPECT_EQ(dynamic_cast<LevelBuilderEnterData&>(*builderProbe.record).Level, 1);

    // Fire runs the transition before it returns: the play state's record is checked below without
    // another step of the world.
    root.Fire(GameRoot::Triggers::LevelInitialized);
    auto& playProbe = dynamic_cast<StateProbe<GameState>&>(*root._gameState.get());
    ASSERT_TRUE(playProbe.entered);
    EXPECT_EQ(dynamic_cast<GameStateEnterData&>(*playProbe.record).Level, 1);

    root.Fire(GameRoot::Triggers::CanFinishLevel);
    // The first trigger has already moved the machine to EndGame, so this one finds no transition.
    // It is logged, and the state stays as it was.
    root.Fire(GameRoot::Triggers::CanFinishLevel);  // EndGame is final
    EXPECT_TRUE(root.stateMachine->IsInState(GameRoot::States::EndGame));
    EXPECT_TRUE(log.contains("'CanFinishLevel' trigger is not configured for 'EndGame' state."));
}

TEST_F(GameRootTest, LevelEventsCarryTheLevelAndThePlayersPlace) {
    store->SetInt("Level", 4);
    GameRoot& root = MakeRoot();
    root.SendLevelStarted();  // nobody subscribed yet: nothing happens
    std::vector<std::string> heard;
    root.LevelStarted.Subscribe([&](std::int32_t level) { heard.push_back("start " + std::to_string(level)); });
    root.LevelFinished.Subscribe([&](bool won, std::int32_t place, std::int32_t level) {
        heard.push_back(std::string(won ? "won" : "lost") + " place " + std::to_string(place) + " level " +
                        std::to_string(level));
    });
    root.SendLevelStarted();
    // The caller passes only the result and the place; the root adds the level number itself, here
    // the stored 4, although the settings hold just two levels.
    root.SendLevelFinished(false, 3);
    EXPECT_EQ(heard, (std::vector<std::string>{"start 4", "lost place 3 level 4"}));
}

}  // namespace
