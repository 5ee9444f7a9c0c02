// A bot's nearest opponent in a crowd is the one a look through the whole list of characters
// finds, however the crowd moves between two asks: the nearest catchable opponent within reach,
// the first in the game root's list of those as near (the bots' aim depends on it, and
// `simulate` must give the same results whatever the crowd's size).

#include "game/bots/bot_opponents.h"
#include "bot_arena.h"
#include "game/hook/hook_victim.h"

#include <random>
#include <vector>

namespace {

using bots_test::Bot;
using bots_test::BotArena;

// The answer by definition: every character of the root's list, in order.
Opponent LookThroughEveryone(const GameRoot& root, const BotController& bot, float reach) {
    Opponent best;
    const glm::vec3 at = bot.placement().position();
    for (const auto& handle : root.Characters) {
        const engine::SceneObject* o = handle.get();
        if (!o || o == &bot.object() || !o->activeInHierarchy()) continue;
        const bool opponent =
            bot.IsAlliace ? o->CompareTag("Enemy") : (o->CompareTag("Player") || o->CompareTag("Allies"));
        if (!opponent || !IsCatchableNow(*o)) continue;
        const glm::vec3 p = o->placement().position();
        const float distance = glm::length(glm::vec2(p.x - at.x, p.z - at.z));
        if (distance <= reach && (!best.object || distance < best.distance)) best = {o, distance, p};
    }
    return best;
}

class BotOpponentsTest : public testing::Test, public BotArena {
  protected:
    std::vector<Bot*> crowd;
    std::mt19937 random{7};

    // `n` bots of each side on a grid of whole metres (so that many stand exactly as far from
    // another as a third does).
    void Crowd(int n) {
        std::uniform_int_distribution<int> cell(-18, 18);
        for (int i = 0; i < 2 * n; ++i) {
            Bot& b = AddBot(i % 2 == 1, {float(cell(random)), 0.0f, float(cell(random))});
            root->Characters.push_back(b.root->handle());
            crowd.push_back(&b);
        }
    }
    void ExpectEveryBotAgrees(float reach, const char* when) {
        for (const Bot* b : crowd) {
            const Opponent expected = LookThroughEveryone(*root, *b->controller, reach);
            const Opponent found = NearestOpponentWithin(*b->controller, reach);
            ASSERT_EQ(found.object, expected.object)
                << when << ", bot at " << b->position().x << "," << b->position().z << ", reach " << reach;
            ASSERT_EQ(found.distance, expected.distance) << when;
        }
    }
};

TEST_F(BotOpponentsTest, TheNearestOpponentIsTheOneTheWholeListGivesWhileTheCrowdMoves) {
    Crowd(40);
    std::uniform_int_distribution<int> cell(-18, 18);
    std::uniform_int_distribution<std::size_t> anyone(0, crowd.size() - 1);
    for (float reach : {0.5f, 3.0f, 9.0f, 100.0f}) ExpectEveryBotAgrees(reach, "standing");
    for (int round = 0; round < 30; ++round) {
        // Between two asks: a few step aside (fewer than make the grid over), or the whole crowd
        // moves (as a frame's walking does); some are caught, knocked out, hidden or come back.
        const std::size_t movers = round % 3 == 0 ? crowd.size() : 3;
        for (std::size_t i = 0; i < movers; ++i)
            crowd[anyone(random)]->root->placement().SetPosition({cell(random) * 0.5f, 0.0f, cell(random) * 0.5f});
        Bot& changed = *crowd[anyone(random)];
        switch (round % 4) {
            case 0:
                changed.controller->IsHooked = !changed.controller->IsHooked;
                break;
            case 1:
                changed.body->SetActive(!changed.body->activeSelf());
                break;
            case 2:
                changed.root->SetActive(!changed.root->activeSelf());
                break;
            default:
                break;
        }
        ExpectEveryBotAgrees(9.0f, "after a move");
        // One walks off far away, out of the grid as it was made.
        crowd[anyone(random)]->root->placement().SetPosition({300.0f, 0.0f, -250.0f});
        ExpectEveryBotAgrees(9.0f, "after a walk out of the arena");
        ExpectEveryBotAgrees(1000.0f, "after a walk out of the arena");
    }
}

TEST_F(BotOpponentsTest, OfOpponentsAsNearTheFirstInTheListIsTaken) {
    Bot& bot = AddBot(false, {0, 0, 0});
    root->Characters.push_back(bot.root->handle());
    // Four allies at exactly 2 m, in the four directions; then the first of them moves away.
    const glm::vec3 around[] = {{2, 0, 0}, {0, 0, -2}, {-2, 0, 0}, {0, 0, 2}};
    std::vector<Bot*> allies;
    for (glm::vec3 at : around) {
        Bot& a = AddBot(true, at);
        root->Characters.push_back(a.root->handle());
        allies.push_back(&a);
    }
    EXPECT_EQ(NearestOpponentWithin(*bot.controller, 9.0f).object, allies[0]->root);
    allies[0]->root->placement().SetPosition({5, 0, 0});
    EXPECT_EQ(NearestOpponentWithin(*bot.controller, 9.0f).object, allies[1]->root);
    allies[1]->controller->IsHooked = true;
    EXPECT_EQ(NearestOpponentWithin(*bot.controller, 9.0f).object, allies[2]->root);
    EXPECT_EQ(NearestOpponentWithin(*bot.controller, 1.9f).object, nullptr);
}

}  // namespace
