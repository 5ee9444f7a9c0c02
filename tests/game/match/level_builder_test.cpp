// The level builder on a hand-built game scene: the characters it spawns and registers, the
// order of the leaderboard's records, and the tutorial of the very first level.

#include "engine/core/random.h"
#include "match_world.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using match_testing::MatchWorld;
using match_testing::RecordingBot;
using match_testing::RecordingPlayer;

class LevelBuilder : public MatchWorld {};

TEST_F(LevelBuilder, RegistersTheEnemiesThenTheAlliesThenThePlayer) {
    // Level 1 keeps the tutorial out of the way; with no stored level the match would wait for a
    // press and never reach GameState in the single step below.
    store->SetInt("Level", 1);
    level->Enemies = {{botTemplate, {-4, 0, 6}, {0, 180, 0}}, {botTemplate, {4, 0, 6}, {30, 90, 45}}};
    level->Allies = {{botTemplate, {3, 0, -6}, {0, 0, 0}}};
    Build();
    std::vector<int> started;
    // Subscribing between Build and the first step is early enough, because the level starts
    // during that step.
    root->LevelStarted.Subscribe([&](std::int32_t l) { started.push_back(l); });
    w.Step();

    const auto bots = w.world.FindObjectsOfType<RecordingBot>();
    ASSERT_EQ(bots.size(), 3u);
    const auto* player = w.world.FindObjectOfType<RecordingPlayer>();
    ASSERT_NE(player, nullptr);
    const auto& data = board->CurrentData;
    ASSERT_EQ(data.size(), 4u);
    const std::vector<glm::vec3> spawns = {{-4, 0, 6}, {4, 0, 6}, {3, 0, -6}};
    // Pairs record i with bot i, so it relies on FindObjectsOfType returning the bots in the order
    // they were spawned: two enemies, then the ally. The player's record, at index 3, is checked
    // after the loop.
    for (std::size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(data[i], bots[i]->record) << "record " << i << " is the " << i << "th bot's";
        EXPECT_EQ(bots[i]->spawnPoint, spawns[i]);
        EXPECT_EQ(bots[i]->placement().position(), spawns[i]);
        EXPECT_FALSE(data[i]->IsPlayer);
        EXPECT_EQ(data[i]->Score, 0);
        EXPECT_EQ(data[i]->Side, i < 2 ? CharacterSide::Enemies : CharacterSide::Allies) << "record " << i;
    }
    EXPECT_EQ(data[3], player->record);
    EXPECT_EQ(data[3]->NickName, "Player");
    EXPECT_TRUE(data[3]->IsPlayer);
    EXPECT_EQ(data[3]->Side, CharacterSide::Allies);
    EXPECT_EQ(player->spawnPoint, glm::vec3(0, 0, -6));
    EXPECT_EQ(board->GetPlayerPlace(), 0) << "all at 0 points: the player, registered last, leads";

    // Rotation (30, 90, 45): turned 90 degrees about the vertical and upright.
    const glm::vec3 forward = bots[1]->placement().rotation() * glm::vec3(0, 0, 1);
    // If the pitch or the roll were kept, this vector would lean over: a tilt of 30 degrees alone
    // gives a y of about 0.87, one of 45 degrees about 0.71.
    const glm::vec3 up = bots[1]->placement().rotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);

    EXPECT_EQ(started, std::vector<int>{1});
    EXPECT_TRUE(InState(GameRoot::States::GameState)) << "without the tutorial the countdown starts at once";
}

TEST_F(LevelBuilder, OneEnemyAndNoAlliesGiveTwoRecordsAndANameFromTheList) {
    store->SetInt("Level", 2);
    level->Enemies = {{botTemplate, {0, 0, 6}, {0, 180, 0}}};
    Build();
    w.Step();
    ASSERT_EQ(board->CurrentData.size(), 2u);
    const std::string& name = board->CurrentData[0]->NickName;
    // The name is drawn at random, so any of the three on the list is accepted.
    EXPECT_TRUE(name == "Ada" || name == "Brick" || name == "Comet") << name;
}

// Five bots on a list of three names: the first three are the three names, whatever the draw;
// only then do names repeat.
class DistinctNames : public MatchWorld, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(DistinctNames, BotsGetDistinctNamesWhileTheListHasNamesLeft) {
    store->SetInt("Level", 2);
    level->Enemies = {{botTemplate, {-4, 0, 6}, {}}, {botTemplate, {0, 0, 6}, {}}, {botTemplate, {4, 0, 6}, {}}};
    level->Allies = {{botTemplate, {-3, 0, -6}, {}}, {botTemplate, {3, 0, -6}, {}}};
    // Seeding comes before Build and the step that spawns the bots, so each case repeats the same
    // draw on every run.
    engine::random::Seed(GetParam());
    Build();
    w.Step();
    // Two kinds of bots, three enemies and two allies, make five records; the player's is the
    // sixth.
    ASSERT_EQ(board->CurrentData.size(), 6u);
    std::vector<std::string> first;
    for (int i = 0; i < 3; ++i) first.push_back(board->CurrentData[std::size_t(i)]->NickName);
    // The order of the draw is free. Once sorted, the three names equal the whole list only if
    // each was used exactly once, so one comparison proves them distinct and complete.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"Ada", "Brick", "Comet"}));
    // Records 3 and 4 are the allies, named after the list has run out, so a repeat is expected
    // here. Record 5 is the player and is left out.
    for (int i = 3; i < 5; ++i) {
        const std::string& name = board->CurrentData[std::size_t(i)]->NickName;
        EXPECT_TRUE(name == "Ada" || name == "Brick" || name == "Comet") << name;
    }
}

// One seed could pass by luck: three independent draws from three names are all different in 6 of
// 27 cases, about 22%. Passing by chance on all five seeds is far less likely.
INSTANTIATE_TEST_SUITE_P(Seeds, DistinctNames, ::testing::Values(1u, 2u, 3u, 7u, 12345u));

// When the tutorial is shown: the stored level, the debug override.
struct TutorialCase {
    const char* name;
    std::optional<int> stored;
    DebugSettings debug;
    bool shown;
};
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }

class Tutorial : public MatchWorld, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(Tutorial, ShowsOnTheVeryFirstLevelUntilTheFirstPress) {
    const TutorialCase& c = GetParam();
    if (c.stored) store->SetInt("Level", *c.stored);
    settings->DebugSettings = c.debug;
    // Makes indices 0 to 4 valid, enough for the debug level 3 and the stored level 4. The added
    // entries point to the same level data.
    settings->LevelSettings->_levels.resize(5, level);
    Build();
    w.Step();
    if (!c.shown) {
        EXPECT_FALSE(tutorial->activeSelf());
        EXPECT_TRUE(InState(GameRoot::States::GameState));
        return;
    }
    EXPECT_TRUE(tutorial->activeSelf());
    w.Step(50);  // a second without a press: the match waits
    EXPECT_TRUE(tutorial->activeSelf());
    EXPECT_TRUE(InState(GameRoot::States::LevelInitialization));
    // The countdown label belongs to the play state, so it must stay hidden for as long as the
    // tutorial holds the match.
    EXPECT_FALSE(countdown->object().activeSelf());

    Press();
    // The press takes effect in the next step. Checking the state after each of the two steps pins
    // the order: first the panel goes, and only a frame later does the match start.
    w.Step();
    EXPECT_FALSE(tutorial->activeSelf()) << "the press hides the panel";
    EXPECT_TRUE(InState(GameRoot::States::LevelInitialization));
    w.Step();
    EXPECT_TRUE(InState(GameRoot::States::GameState)) << "and a frame later the countdown starts";
    EXPECT_EQ(countdown->text(), "3");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Tutorial,
    ::testing::Values(TutorialCase{"FreshInstall", std::nullopt, {}, true},
                      TutorialCase{"StoredLevelZero", 0, {}, true}, TutorialCase{"StoredLevelOne", 1, {}, false},
                      TutorialCase{"DebugOverrideOnAFreshInstall", std::nullopt, {.Enabled = true, .Level = 3}, true},
                      TutorialCase{"DebugOverrideAtLevelZeroAfterPlaying", 4, {.Enabled = true, .Level = 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The tutorial completed once, then the first level retried (the stored level still 0): with the
// switch on it is stored as done and not shown again; off, it shows again (the original rule).
class TutorialDone : public MatchWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialDone, ACompletedTutorialComesBackOnARetryOnlyWithTheSwitchOff) {
    const bool storedAsDone = GetParam();
    settings->TutorialStoredAsDone = storedAsDone;
    Build();
    w.Step();
    ASSERT_TRUE(tutorial->activeSelf());
    Press();
    // One step handles the press and hides the panel, the second enters the play state.
    w.Step(2);
    ASSERT_TRUE(InState(GameRoot::States::GameState));
    EXPECT_EQ(store->GetInt("TutorialDone", 0), storedAsDone ? 1 : 0);
    // The stored level must still be 0, or the second run would skip the tutorial because of the
    // level and say nothing about the switch.
    EXPECT_EQ(store->GetInt("Level", 0), 0);

    // The retry: a fresh game scene on the same device.
    for (engine::SceneObject* o : w.world.roots()) w.world.Destroy(*o);
    // Lets the destruction finish before the scene is built again; a game root still registered
    // would cause the new one to be refused. The store is kept, so "TutorialDone" carries over.
    w.Step();
    Build();
    w.Step();
    EXPECT_EQ(tutorial->activeSelf(), !storedAsDone);
    EXPECT_EQ(InState(GameRoot::States::GameState), storedAsDone);
}

INSTANTIATE_TEST_SUITE_P(Switch, TutorialDone, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "StoredAsDone" : "Off"); });

}  // namespace
