// Bots waiting for the match and wandering: chains of two to four claimed moves between throws,
// the registry shared by both sides, claims released however a move ends, the end of the match
// during a chain, and the development keys.

#include "bot_arena.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <vector>

namespace {

using bots_test::Bot;
using bots_test::BotArena;
using bots_test::States;
using bots_test::Triggers;

class BotMoveTest : public testing::Test, public BotArena {
  protected:
    // The fixed seed makes the wander points and chain lengths repeat from run to run.
    BotMoveTest() { engine::random::Seed(12345); }
};

TEST_F(BotMoveTest, EveryBotWaitsForTheCountdownThenWanders) {
    Bot& early = AddBot(false, {0, 0, 8}, "early");
    // The countdown never ends during these three seconds, so a bot that moved or claimed a point
    // would be doing so on its own.
    tw.StepSeconds(3.0);
    EXPECT_EQ(early.state(), States::BotInit);
    EXPECT_TRUE(points->CurrentPoins.empty());
    EXPECT_LE(bots_test::Horizontal(early.position(), glm::vec3(0, 0, 8)), 1e-4f);

    StartMatch();
    tw.Step();
    EXPECT_EQ(early.state(), States::BotMove);
    // One that starts after the countdown is wandering as soon as it has started.
    Bot& late = AddBot(true, {0, 0, -8}, "late");
    tw.Step();
    EXPECT_EQ(late.state(), States::BotMove);
    // Two claims at once show that each bot has its own move under way, since a wandering bot
    // holds one claim at a time.
    EXPECT_TRUE(StepUntil([&] { return points->CurrentPoins.size() == 2u; }, 0.3)) << "both are on their way";
}

TEST_F(BotMoveTest, ChainsOfTwoToFourMovesEachClaimedAndReleasedBeforeEveryThrow) {
    Bot& bot = AddBot(false, {0, 0, 9}, "walker");
    StartMatch();
    std::vector<int> chains;
    int claims = 0;
    std::vector<glm::vec3> seen;
    // Starts as a state other than BotAttack, so the first throw is counted as an entry like the
    // later ones.
    States last = States::Default;
    const double end = now() + 60.0;
    while (now() < end) {
        tw.Step();
        ASSERT_LE(points->CurrentPoins.size(), 1u);
        // A claim lasts for many frames, so it is counted only when the point differs from the
        // last one seen. Claims A, B and C followed by a throw give a chain of 3.
        if (!points->CurrentPoins.empty() && (seen.empty() || seen.back() != points->CurrentPoins.front())) {
            seen.push_back(points->CurrentPoins.front());
            ++claims;
        }
        // Only the step of the entry counts, not each frame spent in BotAttack. It comes after the
        // claim check, so the chain's last claim is included before the counter is reset.
        if (bot.state() == States::BotAttack && last != States::BotAttack) {
            EXPECT_TRUE(points->CurrentPoins.empty()) << "every claim is released before the throw";
            chains.push_back(claims);
            claims = 0;
        }
        last = bot.state();
    }
    // Without a minimum number of chains the range checks below could pass on an empty list.
    ASSERT_GE(chains.size(), 5u);
    for (int n : chains) {
        EXPECT_GE(n, 2);
        EXPECT_LE(n, 4);
    }
    // It stayed in its half of the arena (the mesh keeps it inside the walls).
    for (const glm::vec3& p : seen) EXPECT_TRUE(enemyArea->bounds().Contains(p)) << p.x << " " << p.z;
}

TEST_F(BotMoveTest, ClaimsOfBothSidesKeepFourUnitsApartInASharedArea) {
    // Both sides wander the same small square, so only the shared registry keeps them apart.
    alliesArea->object().placement().SetPosition({0, 0, 0});
    enemyArea->object().placement().SetPosition({0, 0, 0});
    alliesArea->size = enemyArea->size = {12, 20, 12};
    // The starts are the corners of a square with sides of 6 units, and the sides alternate, so
    // allies and enemies have to share the room from the beginning.
    const glm::vec3 starts[] = {{-3, 0, -3}, {3, 0, 3}, {-3, 0, 3}, {3, 0, -3}};
    for (int i = 0; i < 4; ++i) AddBot(i % 2 == 0, starts[i], "bot" + std::to_string(i));
    StartMatch();
    std::size_t most = 0;
    const double end = now() + 20.0;
    while (now() < end) {
        tw.Step();
        const auto& claimed = points->CurrentPoins;
        most = std::max(most, claimed.size());
        // Each pair is compared once. A distance of exactly kClearance is allowed.
        for (std::size_t i = 0; i < claimed.size(); ++i)
            for (std::size_t j = i + 1; j < claimed.size(); ++j)
                ASSERT_GE(glm::distance(claimed[i], claimed[j]), EnemyMovePointsController::kClearance);
    }
    // With fewer than two claims the pair loop compares nothing, so this shows that the distances
    // were really tested.
    EXPECT_GE(most, 2u) << "the bots walked at the same time";
}

// However a move is stopped, its claim goes with it.
enum class Stop { StopRoutines, ReEntry, Deactivation };
struct StopCase {
    const char* name;
    Stop how;
};

class StoppedMove : public BotMoveTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppedMove, ReleasesItsClaim) {
    Bot& bot = AddBot(true, {0, 0, -9}, "walker");
    StartMatch();
    tw.Step();
    ASSERT_EQ(points->CurrentPoins.size(), 1u);
    // A copy, because stopping the move changes the list it came from.
    const glm::vec3 claimed = points->CurrentPoins.front();
    switch (GetParam().how) {
        case Stop::StopRoutines:
            bot.move->StopRoutines();
            break;
        // Both triggers fire between two steps, so no time passes in BotAttack and the old claim
        // cannot have ended by the bot's arrival.
        case Stop::ReEntry:  // out of BotMove and back: the new chain replaces the old one
            bot.controller->Fire(Triggers::BotAttackTrigger);
            bot.controller->Fire(Triggers::BotMoveTrigger);
            break;
        case Stop::Deactivation:
            bot.root->SetActive(false);
            break;
    }
    EXPECT_FALSE(points->Contains(claimed));
    // One claim may remain, because after a re-entry the new chain can already hold a point of its
    // own.
    EXPECT_LE(points->CurrentPoins.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedMove,
                         testing::Values(StopCase{"StopRoutines", Stop::StopRoutines},
                                         StopCase{"ReEntry", Stop::ReEntry},
                                         StopCase{"Deactivation", Stop::Deactivation}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotMoveTest, AtTheEndOfTheMatchTheBotFinishesItsChainAndStandsStill) {
    Bot& bot = AddBot(false, {0, 0, 9}, "walker");
    StartMatch();
    tw.Step();
    ASSERT_EQ(bot.state(), States::BotMove);
    engine::log::Capture log;
    root->GameFinished.Invoke();
    EXPECT_EQ(bot.state(), States::BotEndGame);
    // The end of the chain is recognised by its refused BotAttackTrigger. The limit is generous
    // because up to four moves may still be ahead when the match ends.
    ASSERT_TRUE(StepUntil(
        [&] { return log.contains("'BotAttackTrigger' trigger is not configured for 'BotEndGame' state."); }, 40.0));
    EXPECT_TRUE(bot.animator->IsTriggerSet("Idle"));
    EXPECT_TRUE(points->CurrentPoins.empty());
    const glm::vec3 stoppedAt = bot.position();
    // Three further seconds would reveal a second chain or an agent still gliding towards its last
    // point.
    tw.StepSeconds(3.0);
    EXPECT_EQ(bot.state(), States::BotEndGame);
    EXPECT_LE(glm::distance(bot.position(), stoppedAt), 1e-3f);
}

TEST_F(BotMoveTest, DevelopmentKeysStartExtraMovesInAnyStateAndFireNothing) {
    Bot& bot = AddBot(false, {0, 0, 9}, "walker");
    tw.Step();
    ASSERT_EQ(bot.state(), States::BotInit);
    auto& ui = tw.world.System<engine::ui::UiSystem>();
    // Both keys are posted before any step, so the two moves run side by side. This one bot then
    // holds two claims, which its normal wandering never does.
    ui.PostKeyDown('1');
    ui.PostKeyDown('2');
    EXPECT_TRUE(StepUntil([&] { return points->CurrentPoins.size() == 2u; }, 0.5)) << "one short and one long move";
    tw.StepSeconds(1.0);
    EXPECT_GT(glm::distance(bot.position(), glm::vec3(0, 0, 9)), 0.5f) << "it walks";
    // Extra moves release their claims as well. A chain would fire BotAttackTrigger at its end,
    // whereas here the bot is still in BotInit.
    ASSERT_TRUE(StepUntil([&] { return points->CurrentPoins.empty(); }, 30.0));
    EXPECT_EQ(bot.state(), States::BotInit);
}

// A longer match among crates: every bot keeps wandering and throwing (none waits for ever on an
// agent that never stops), at most one crown shows, and the scores add up to the knock-outs.
class CrowdedArena : public testing::Test, public BotArena {
  protected:
    CrowdedArena()
        : BotArena({{{-10, 0, -10}, {2, 1.5f, 2}},
                    {{10, 0, -10}, {2, 1.5f, 2}},
                    {{-10, 0, 10}, {2, 1.5f, 2}},
                    {{10, 0, 10}, {2, 1.5f, 2}},
                    {{0, 0, -6}, {2, 1.5f, 2}},
                    {{0, 0, 6}, {2, 1.5f, 2}}}) {
        engine::random::Seed(4242);
    }
};

TEST_F(CrowdedArena, EveryBotKeepsWanderingAndThrowingAndTheScoresAddUp) {
    for (int i = 0; i < 8; ++i) {
        const bool ally = i % 2 == 1;
        // Integer division pairs the bots in columns at x = -12, -4, 4 and 12. Bot 5, for example,
        // is an ally at (4, 0, -14), facing bot 4 at (4, 0, 14).
        AddBot(ally, {-12.0f + 8.0f * static_cast<float>(i / 2), 0, ally ? -14.0f : 14.0f}, "bot" + std::to_string(i));
    }
    StartMatch();
    std::vector<int> throws(bots.size(), 0);
    std::vector<States> last(bots.size(), States::Default);
    int knockOuts = 0;
    const double end = now() + 120.0;
    while (now() < end) {
        tw.Step();
        int crowns = 0;
        for (std::size_t i = 0; i < bots.size(); ++i) {
            const States s = bots[i].state();
            // Comparing with the state of the step before counts entries, so a bot that spends
            // many frames in a state adds one.
            if (s != last[i] && s == States::BotAttack) ++throws[i];
            if (s != last[i] && s == States::BotRespawn) ++knockOuts;
            last[i] = s;
            // activeInHierarchy counts the crowns that can be seen; one still set inside a hidden
            // body does not count.
            crowns += bots[i].crown->activeInHierarchy();
            ASSERT_LE(std::abs(bots[i].position().x), 20.0f);
            ASSERT_LE(std::abs(bots[i].position().z), 20.0f);
        }
        ASSERT_LE(crowns, 1);
    }
    int scores = 0;
    for (const Bot& b : bots) scores += b.record->Score;
    // Each entry into BotRespawn must have given exactly one point to one thrower, so a catch
    // scored twice or a knock-out without a score breaks the equality.
    EXPECT_EQ(scores, knockOuts);
    // Ten throws in 120 seconds is one every 12 on average. A bot stuck in a move or a throw would
    // fall short, and its name is printed.
    for (std::size_t i = 0; i < bots.size(); ++i) EXPECT_GE(throws[i], 10) << bots[i].root->name();
}

}  // namespace
