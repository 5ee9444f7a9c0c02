#include "engine/core/log.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/leaderboard/leader_board_place_controller.h"
#include "game/leaderboard/side_mark.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

constexpr engine::Color kPlayer{0, 1, 0, 1};
constexpr engine::Color kBot{1, 0, 0, 1};

std::shared_ptr<CharacterData> Record(std::string nick, int score = 0, bool isPlayer = false,
                                      CharacterSide side = CharacterSide::Allies) {
    auto d = std::make_shared<CharacterData>();
    d->NickName = std::move(nick);
    d->Score = score;
    d->IsPlayer = isPlayer;
    d->Side = side;
    return d;
}

// A leaderboard with `rows` rows, each with its label and background.
struct Board {
    TestWorld t;
    LeaderBoardController* board = nullptr;
    std::vector<engine::ui::Label*> labels;
    std::vector<engine::ui::Image*> backgrounds;
    std::vector<engine::ui::Label*> marks;
    std::vector<engine::SceneObject*> rowObjects;

    explicit Board(int rows = 3) {
        board = &t.Create("LeaderBoard").AddComponent<LeaderBoardController>();
        for (int i = 0; i < rows; ++i) {
            auto& o = t.Create("Row" + std::to_string(i));
            auto& row = o.AddComponent<LeaderBoardPlaceController>();
            labels.push_back(&o.AddComponent<engine::ui::Label>());
            backgrounds.push_back(&o.AddComponent<engine::ui::Image>());
            labels.back()->SetText("designer text");
            row.NickName = engine::HandleTo(labels.back());
            row.Background = engine::HandleTo(backgrounds.back());
            marks.push_back(&t.Create("Mark", &o).AddComponent<engine::ui::Label>());
            row.SideMark = engine::HandleTo(marks.back());
            row.PlayerColor = kPlayer;
            row.BotColor = kBot;
            board->PlaceControllers.push_back(engine::HandleTo(row));
            rowObjects.push_back(&o);
        }
    }
    std::vector<std::string> Nicks() const {
        std::vector<std::string> out;
        for (auto& d : board->Rank()) out.push_back(d->NickName);
        return out;
    }
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> out;
        for (auto* l : labels) out.push_back(l->text());
        return out;
    }
    // What a thrower does after its pull-in: raise its own score, then tell the leaderboard.
    void Score(const std::shared_ptr<CharacterData>& d) {
        ++d->Score;
        board->PlayerScoreChangedEvent.Invoke(d);
    }
};

// Enemies e1, e2, allies a1, a2, then the player, in the level builder's order.
struct Match : Board {
    std::shared_ptr<CharacterData> e1 = Record("e1", 0, false, CharacterSide::Enemies),
                                   e2 = Record("e2", 0, false, CharacterSide::Enemies), a1 = Record("a1"),
                                   a2 = Record("a2"), player = Record("Player", 0, true);
    Match() {
        board->CurrentData = {e1, e2, a1, a2, player};
        board->UpdatePlaces();
    }
};

TEST(LeaderBoardRanking, AtTheStartTheOrderIsTheReverseOfRegistration) {
    Match m;
    EXPECT_EQ(m.Nicks(), (std::vector<std::string>{"Player", "a2", "a1", "e2", "e1"}));
    EXPECT_EQ(m.RowTexts(), (std::vector<std::string>{"0 - Player", "0 - a2", "0 - a1"}));
    EXPECT_EQ(m.board->GetPlayerPlace(), 0);
    EXPECT_TRUE(m.board->IsFirstPlace(m.player));
    // Ranking leaves the registration order alone.
    EXPECT_EQ(m.board->CurrentData.front(), m.e1);
}

TEST(LeaderBoardRanking, TiesGoToTheLaterRecordAndOvertakingNeedsAHigherScore) {
    Match m;
    m.Score(m.e1);
    EXPECT_EQ(m.Nicks().front(), "e1");
    EXPECT_EQ(m.board->GetPlayerPlace(), 1);
    m.Score(m.player);  // 1 : 1, the player registered later
    EXPECT_EQ(m.Nicks()[0], "Player");
    EXPECT_EQ(m.Nicks()[1], "e1");
    EXPECT_FALSE(m.board->IsFirstPlace(m.e1));
    m.Score(m.a1);  // an ally ties an enemy: the ally ranks above
    EXPECT_EQ(m.Nicks(), (std::vector<std::string>{"Player", "a1", "e1", "a2", "e2"}));
    m.Score(m.e1);  // 2 beats 1
    EXPECT_TRUE(m.board->IsFirstPlace(m.e1));
    EXPECT_EQ(m.board->GetPlayerPlace(), 1);
}

TEST(LeaderBoardRanking, RowsAreRefreshedBeforeTheEventReturns) {
    Match m;
    std::vector<std::string> seenByLaterListener;
    m.board->PlayerScoreChangedEvent.Subscribe(
        [&](std::shared_ptr<CharacterData>) { seenByLaterListener = m.RowTexts(); });
    m.Score(m.e2);
    m.Score(m.e2);
    EXPECT_EQ(seenByLaterListener, (std::vector<std::string>{"2 - e2", "0 - Player", "0 - a2"}));
    EXPECT_EQ(m.RowTexts(), seenByLaterListener);
}

TEST(LeaderBoardRanking, UnregisteredRecords) {
    Board empty;
    auto stranger = Record("stranger", 5);
    EXPECT_FALSE(empty.board->IsFirstPlace(stranger));
    EXPECT_FALSE(empty.board->IsFirstPlace(nullptr));
    EXPECT_EQ(empty.board->GetPlayerPlace(), -1);

    Match m;
    EXPECT_FALSE(m.board->IsFirstPlace(stranger));
    // Raising the event for it registers it as the latest record, so it wins its ties.
    auto late = Record("late");
    m.Score(late);
    m.Score(m.e1);
    ASSERT_EQ(m.board->CurrentData.size(), 6u);
    EXPECT_EQ(m.board->CurrentData.back(), late);
    EXPECT_EQ(m.Nicks().front(), "late");
    m.Score(late);  // already registered: not appended again
    EXPECT_EQ(m.board->CurrentData.size(), 6u);
}

TEST(LeaderBoardRanking, ScoreChangeIsLoggedWithNickNameAndNewScore) {
    engine::log::Capture log;
    Match m;
    m.Score(m.a1);
    m.Score(m.a1);
    EXPECT_TRUE(log.contains("Score changed: a1 has 2"));
}

TEST(LeaderBoardRows, RowColourFollowsTheRecordShown) {
    Match m;
    EXPECT_EQ(m.backgrounds[0]->color(), kPlayer);
    EXPECT_EQ(m.backgrounds[1]->color(), kBot);
    m.Score(m.e1);  // the bot overtakes: row 0 turns to the bot colour, row 1 to the player's
    EXPECT_EQ(m.backgrounds[0]->color(), kBot);
    EXPECT_EQ(m.backgrounds[1]->color(), kPlayer);
    m.Score(m.player);
    m.Score(m.player);
    EXPECT_EQ(m.backgrounds[0]->color(), kPlayer);
    EXPECT_EQ(m.backgrounds[1]->color(), kBot);
}

TEST(LeaderBoardRows, EachRowCarriesTheMarkOfItsRecordsSide) {
    Match m;  // the player, a2, a1 on the rows
    for (engine::ui::Label* mark : m.marks) EXPECT_EQ(mark->text(), kAlliesMark);
    m.Score(m.e2);  // an enemy takes the lead: the first row's mark turns with it
    EXPECT_EQ(m.RowTexts()[0], "1 - e2");
    EXPECT_EQ(m.marks[0]->text(), kEnemiesMark);
    EXPECT_EQ(m.marks[1]->text(), kAlliesMark);
    EXPECT_NE(kAlliesMark, kEnemiesMark);
}

TEST(LeaderBoardRows, SetDataWritesScoreSeparatorAndNick) {
    Board b(1);
    auto& row = *b.board->PlaceControllers[0];
    row.SetData(Record("", 7));
    EXPECT_EQ(b.labels[0]->text(), "7 - ");
    row.SetData(Record("Player", 12, true));
    EXPECT_EQ(b.labels[0]->text(), "12 - Player");
    row.SetData(nullptr);  // an absent record changes nothing
    EXPECT_EQ(b.labels[0]->text(), "12 - Player");
    EXPECT_EQ(b.backgrounds[0]->color(), kPlayer);
}

TEST(LeaderBoardRows, FewerRecordsOrRowsThanPlaces) {
    {  // two records, three rows: the third row is hidden until a record takes it
        Board b;
        auto x = Record("x"), y = Record("y");
        b.board->CurrentData = {x, y};
        b.board->UpdatePlaces();
        EXPECT_TRUE(b.rowObjects[1]->activeSelf());
        EXPECT_FALSE(b.rowObjects[2]->activeSelf());
        EXPECT_EQ(b.labels[2]->text(), "designer text");
        b.Score(Record("z"));
        EXPECT_TRUE(b.rowObjects[2]->activeSelf());
        EXPECT_EQ(b.labels[2]->text(), "0 - x");  // z (1), y, x
    }
    {  // two rows only: both filled, nothing else touched
        Board b(2);
        b.board->CurrentData = {Record("x"), Record("y"), Record("z")};
        b.board->UpdatePlaces();
        EXPECT_EQ(b.RowTexts(), (std::vector<std::string>{"0 - z", "0 - y"}));
    }
    {  // a fourth row keeps what it showed
        Board b(4);
        b.board->CurrentData = {Record("w"), Record("x"), Record("y"), Record("z")};
        b.board->UpdatePlaces();
        EXPECT_EQ(b.labels[3]->text(), "designer text");
        EXPECT_TRUE(b.rowObjects[3]->activeSelf());
    }
}

}  // namespace
