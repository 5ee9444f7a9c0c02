// The end of the match: win or loss from the player's place and score, the lose panel's texts,
// and the order in which the characters, the panels and the report learn of it.

#include "match_world.h"

namespace {

using match_testing::MatchWorld;

// Scores of the two enemies and the player (registered in that order).
struct EndCase {
    const char* name;
    std::array<int, 3> scores;
    bool won;
    const char* loseText;  // the lose panel's headline ("" on a win)
    bool description;
};

class EndOfMatch : public MatchWorld, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfMatch, ShowsTheResultAndReportsIt) {
    const EndCase& c = GetParam();
    store->SetInt("Level", 1);
    level->Enemies = {{botTemplate, {-3, 0, 6}, {}}, {botTemplate, {3, 0, 6}, {}}};
    Build();
    w.Step();
    ASSERT_EQ(board->CurrentData.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) board->CurrentData[i]->Score = c.scores[i];

    std::vector<std::string> heard;
    root->GameFinished.Subscribe(
        [&] { heard.push_back(std::string("finished, result shown: ") + (result->activeSelf() ? "yes" : "no")); });
    root->LevelFinished.Subscribe([&](bool won, std::int32_t, std::int32_t level) {
        heard.push_back(std::string(won ? "won" : "lost") + " level " + std::to_string(level));
    });
    root->Fire(GameRoot::Triggers::CanFinishLevel);

    EXPECT_EQ(heard, (std::vector<std::string>{"finished, result shown: no", c.won ? "won level 1" : "lost level 1"}));
    EXPECT_TRUE(result->activeSelf());
    EXPECT_FALSE(end->IngamePanel->activeSelf());
    EXPECT_EQ(win->activeSelf(), c.won);
    EXPECT_EQ(lose->activeSelf(), !c.won);
    if (!c.won) {
        EXPECT_EQ(place->text(), c.loseText);
        EXPECT_EQ(description->activeSelf(), c.description);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, EndOfMatch,
                         ::testing::Values(EndCase{"PlayerLeadsWithThree", {1, 2, 3}, true, "", false},
                                           EndCase{"PlayerSecondWithTwo", {3, 1, 2}, false, "Place 2!", true},
                                           EndCase{"NobodyScored", {0, 0, 0}, false, "0 Kills!", false},
                                           EndCase{"PlayerTiesTheLeaderAtFour", {4, 2, 4}, true, "", false},
                                           EndCase{"PlayerLastWithOne", {3, 2, 1}, false, "Place 3!", true},
                                           EndCase{"OnlyBotsScored", {2, 1, 0}, false, "0 Kills!", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
