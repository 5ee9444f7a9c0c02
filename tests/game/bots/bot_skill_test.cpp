// Bots with a skill from designer data: an aimed throw turns to the opponent within reach (off by
// the aim's error), nobody within reach leaves the random arc, the wind-up is the turn's length,
// a wandering bot turns to an opponent after its reaction time, and the cool-down holds the next
// throw back.

#include "bot_arena.h"
#include "engine/core/random.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace {

using bots_test::Bot;
using bots_test::BotArena;
using bots_test::States;

class BotSkillTest : public testing::Test, public BotArena {
  protected:
    BotSkillTest() { engine::random::Seed(5); }

    // A bot registered as the level builder registers the characters it spawns.
    Bot& Spawn(bool ally, glm::vec3 at, std::string nick) {
        Bot& b = AddBot(ally, at, std::move(nick));
        root->Characters.push_back(b.root->handle());
        return b;
    }
    // An opponent that stands still where it is put.
    Bot& Standing(bool ally, glm::vec3 at) {
        Bot& b = Spawn(ally, at, "standing");
        tw.Step();
        b.move->StopRoutines();
        b.agent->SetEnabled(false);
        return b;
    }
};

float HeadingTo(glm::vec3 from, glm::vec3 to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }

TEST_F(BotSkillTest, AnAimedThrowTurnsToTheOpponentInReachOffByTheAimsError) {
    settings->EnemySkill.AimChance = 1.0f;
    settings->EnemySkill.AimErrorDegrees = 10.0f;
    settings->EnemySkill.WindUpSeconds = 0.6f;
    Bot& enemy = Spawn(false, {0, 0, 8}, "enemy");
    const Bot& ally = Standing(true, {4, 0, 2});
    const float toAlly = HeadingTo(enemy.position(), ally.position());
    std::vector<float> off;
    for (int i = 0; i < 400; ++i) {
        enemy.attack->OnEntered(nullptr);
        ASSERT_TRUE(enemy.attack->lastThrowAimed());
        off.push_back(enemy.attack->lastHeading() - toAlly);
    }
    const float mean = std::accumulate(off.begin(), off.end(), 0.0f) / static_cast<float>(off.size());
    float variance = 0.0f;
    for (float d : off) variance += (d - mean) * (d - mean) / static_cast<float>(off.size());
    EXPECT_NEAR(mean, 0.0f, 1.5f);
    EXPECT_NEAR(std::sqrt(variance), 10.0f, 1.5f);

    // The wind-up: the turn lasts WindUpSeconds, then the hook flies.
    EXPECT_TRUE(enemy.attack->windingUp());
    tw.StepSeconds(0.5);
    EXPECT_FALSE(enemy.head->CanHook);
    tw.StepSeconds(0.14);
    EXPECT_TRUE(enemy.head->CanHook);
    EXPECT_FALSE(enemy.attack->windingUp());
}

TEST_F(BotSkillTest, WithNobodyInReachOrNoAimTheThrowStaysOnTheArc) {
    settings->AllySkill.AimChance = 1.0f;
    Bot& ally = Spawn(true, {0, 0, -9}, "ally");
    Standing(false, {0, 0, 9.5f});                          // 18.5 away: out of the hook's reach
    Bot& unskilled = Spawn(false, {3, 0, 1}, "unskilled");  // in reach of the ally, but does not aim
    tw.Step();
    for (int i = 0; i < 100; ++i) {
        ally.attack->OnEntered(nullptr);
        EXPECT_FALSE(ally.attack->lastThrowAimed());
        EXPECT_GE(ally.attack->lastHeading(), BotAttackState::kAlliesMinHeading);
        EXPECT_LE(ally.attack->lastHeading(), BotAttackState::kAlliesMaxHeading);
    }
    unskilled.move->StopRoutines();
    unskilled.agent->SetEnabled(false);
    unskilled.root->placement().SetPosition({1, 0, -4});  // within the ally's reach
    for (int i = 0; i < 100; ++i) {
        unskilled.attack->OnEntered(nullptr);
        EXPECT_FALSE(unskilled.attack->lastThrowAimed());
        EXPECT_GE(unskilled.attack->lastHeading(), BotAttackState::kEnemyMinHeading);
        EXPECT_LE(unskilled.attack->lastHeading(), BotAttackState::kEnemyMaxHeading);
    }
}

TEST_F(BotSkillTest, AWanderingBotTurnsToAnOpponentAfterItsReactionTimeThenCoolsDown) {
    settings->EnemySkill.AimChance = 1.0f;
    settings->EnemySkill.ReactionSeconds = 0.5f;
    settings->EnemySkill.CooldownSeconds = 3.0f;
    Bot& enemy = Spawn(false, {0, 0, 12}, "enemy");
    StartMatch();
    tw.Step();
    ASSERT_EQ(enemy.state(), States::BotMove);
    // 20 units away: out of reach, the bot wanders on.
    Standing(true, {0, 0, -8});
    tw.StepSeconds(0.3);
    ASSERT_EQ(enemy.state(), States::BotMove);
    Standing(true, enemy.position() + glm::vec3(3, 0, -3));
    const double seen = now();
    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotAttack; }, 3.0));
    EXPECT_NEAR(now() - seen, 0.5, 0.05) << "the reaction time, not the end of a chain";
    EXPECT_TRUE(enemy.attack->lastThrowAimed());
    // The throw ends; the next one waits for the cool-down, however close the opponent stays.
    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotMove; }, 3.0));
    const double ended = now();
    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotAttack; }, 10.0));
    EXPECT_GE(now() - ended, 3.0 - 1e-6);
}

}  // namespace
