// The shipped result screen's card: the full ranking with the player's row marked and every
// row's side mark, the buttons'
// order after a win and after a loss (the first in reading order is where the keyboard's focus
// starts), every piece inside the screen in the shipped window shapes, and the switch's "off":
// the headline and the buttons as designed, no card.

#include "game/match/result_card.h"
#include "button_focus.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/leaderboard/side_mark.h"
#include "game/match/end_game_state.h"
#include "game/match/game_root.h"
#include "game/match/save_clip_button.h"
#include "shipped_game.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct CardCase {
    const char* name;
    bool cardOn;
    // Each score goes to the record with the same index. With {1, 2, 0, 5} the player has 5 and
    // leads, and the others follow as 2, 1, 0.
    std::vector<int> scores;  // in registration order: the level's enemies, allies, the player last
    glm::vec2 screen;
    // What the card shows, top to bottom: "place name catches", the player's row with a '*'.
    std::vector<std::string> rows;
    // Reading order is part of the expectation, so the same captions in another order fail the
    // case.
    std::vector<std::string> buttons;  // the buttons' captions in reading order
};
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class ResultScreen : public ::testing::TestWithParam<CardCase> {
  protected:
    // Open returns an error text, which is empty on success. The session that world() reaches
    // through is available only after it.
    void SetUp() override { ASSERT_EQ(game.Open("ga-result-card"), ""); }
    engine::World& world() { return game.session->world(); }
    // The caption is the label sitting directly under the button. A button without one yields "?",
    // which then shows up in the compared list instead of stopping the test.
    std::string Caption(const engine::ui::Button& b) {
        for (auto* l : world().FindObjectsOfType<engine::ui::Label>())
            if (l->object().placement().parent() == &b.object().placement()) return l->text();
        return "?";
    }
    ShippedGame game;
};

TEST_P(ResultScreen, ShowsTheRankingAndOrdersTheButtons) {
    const CardCase& c = GetParam();
    GameRoot& root = *GameRoot::Instance();
    // The switch is set before the level finishes, so that the result screen is brought up with it
    // already in place.
    root.GameSettings->ResultCard = c.cardOn;
    world().System<engine::ui::UiSystem>().SetScreenSize(c.screen);
    world().Tick(app::kFrameSeconds);
    auto& records = root.LeaderBoardController->CurrentData;
    // The loop below indexes the case's scores by record, so a count that differs has to stop the
    // test here.
    ASSERT_EQ(records.size(), c.scores.size()) << "the shipped level 1's characters";
    for (std::size_t i = 0; i < records.size(); ++i) records[i]->Score = c.scores[i];
    // The scores are written straight into the records, without playing for them, and must be
    // there before this trigger. The tick after it lets the result screen appear before anything
    // is read.
    root.Fire(GameRoot::Triggers::CanFinishLevel);
    world().Tick(app::kFrameSeconds);

    // Other characters are written as "?" so that the cases depend on places and scores and not on
    // nicknames: "2 ? 2" is any rival in second place with two catches.
    std::vector<std::string> rows;
    std::map<CharacterSide, int> marked;  // rows by the side's mark they carry
    for (auto* row : world().FindObjectsOfType<ResultRow>()) {
        const bool player = row->Name->text() == "Player";
        rows.push_back(row->Place->text() + " " + (player ? "*" : "?") + " " + row->Catches->text());
        if (player) {
            EXPECT_NE(row->Background->color(), row->OtherColor) << "the player's row is marked";
        }
        ASSERT_TRUE(row->SideMark);
        // A row carries only its texts, so its side is recovered by finding the record with the
        // same nickname.
        for (const auto& record : records)
            if (record->NickName == row->Name->text()) {
                EXPECT_EQ(row->SideMark->text(), SideMark(record->Side)) << record->NickName;
                ++marked[record->Side];
            }
    }
    // Exactly one of the two rankings is active: the card with the switch on, the in-match board
    // with it off.
    EXPECT_EQ(root.LeaderBoardController->object().activeSelf(), !c.cardOn)
        << "the card takes the in-match leaderboard's place";
    if (c.cardOn) {
        // Equal scores put the player first: four zeros give "1 * 0", and {2, 0, 0, 0} gives the
        // player second place, although it is registered last.
        EXPECT_EQ(rows, c.rows);
        // Looking up a side that no row carried creates a count of zero, so a missing mark fails
        // here.
        EXPECT_GT(marked[CharacterSide::Enemies], 0) << "the level's enemies";
        EXPECT_GT(marked[CharacterSide::Allies], 0) << "its ally and the player";
    } else {
        EXPECT_TRUE(rows.empty()) << "no card with the switch off";
    }
    std::vector<std::string> buttons;
    const glm::vec2 screen = c.screen;
    for (engine::ui::Button* b : app::ButtonFocus::Focusable(world())) {
        buttons.push_back(Caption(*b));
        const engine::ui::Rect r = b->object().GetComponent<engine::ui::UiRect>()->screenRect();
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max().x <= screen.x && r.max().y <= screen.y)
            << Caption(*b) << " leaves the screen";
        // The y axis starts at the bottom of the screen, so min.y is the gap below the button: at
        // least 21.6 pixels on a 720-pixel-high screen.
        EXPECT_GE(r.min.y, 0.03f * screen.y) << Caption(*b) << " touches the bottom edge";
    }
    // First place alone does not bring the winning order: with no points at all the player tops
    // the list, yet Retry comes first. With the switch off, Next stays first even after a loss.
    EXPECT_EQ(buttons, c.buttons);
    // The headline, the card and the buttons do not overlap.
    const EndGameState& end = *root._endGameState;
    // The component is looked up in every case, even with the card switched off, because its
    // buttons are measured too.
    const ResultCard& card = *world().FindObjectOfType<ResultCard>();
    std::vector<engine::ui::Rect> shown;
    // The list names the pieces of both outcomes; those that are null or inactive in this case are
    // dropped, so a win is not measured against the losing headline.
    for (const engine::SceneObject* o : {end.WinPanel.get(), &end.LosePlaceLabel->object(), end.DescriptionLabel.get(),
                                         card.Card.get(), &card.NextButton->object(), &card.RetryButton->object(),
                                         &world().FindObjectOfType<SaveClipButton>()->object()})
        if (o && o->activeInHierarchy()) shown.push_back(o->GetComponent<engine::ui::UiRect>()->screenRect());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].min.y, 0.0f);
        EXPECT_LE(shown[i].max().y, screen.y);
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            // Being separate along one axis is enough, and edges that just touch count as apart.
            const bool apart = shown[i].max().y <= shown[j].min.y || shown[j].max().y <= shown[i].min.y ||
                               shown[i].max().x <= shown[j].min.x || shown[j].max().x <= shown[i].min.x;
            EXPECT_TRUE(apart) << "pieces " << i << " and " << j << " of the result screen overlap";
        }
    }
}

// Level 1 (stored by the shipped game): its enemies, then the player.
INSTANTIATE_TEST_SUITE_P(
    Shipped, ResultScreen,
    ::testing::Values(CardCase{"WinLandscape",
                               true,
                               {1, 2, 0, 5},
                               {1280, 720},
                               {"1 * 5", "2 ? 2", "3 ? 1", "4 ? 0"},
                               {"Next", "Retry", "Save clip"}},
                      CardCase{"SecondPortrait",
                               true,
                               {3, 1, 0, 2},
                               {720, 1280},
                               {"1 ? 3", "2 * 2", "3 ? 1", "4 ? 0"},
                               {"Retry", "Skip", "Save clip"}},
                      CardCase{"NoPointsWide",
                               true,
                               {0, 0, 0, 0},
                               {1600, 600},
                               {"1 * 0", "2 ? 0", "3 ? 0", "4 ? 0"},
                               {"Retry", "Skip", "Save clip"}},
                      CardCase{"NoPointsSmall",
                               true,
                               {2, 0, 0, 0},
                               {480, 360},
                               {"1 ? 2", "2 * 0", "3 ? 0", "4 ? 0"},
                               {"Retry", "Skip", "Save clip"}},
                      CardCase{"SwitchOffLoss", false, {3, 1, 0, 2}, {1280, 720}, {}, {"Next", "Retry", "Save clip"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
