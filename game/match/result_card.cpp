/*
 * Fills the match's result card from the leaderboard and, after a loss, gives Retry the place and
 * colour of the first choice. Enabling the component runs all of it in order: the settings switch
 * the card on or off, the covered objects are hidden, the rows are filled, and then the buttons
 * may trade places. The leaderboard is read only at that moment, so a score that changes later
 * shows only after another enable.
 */
#include "game/match/result_card.h"

#include "game/leaderboard/leader_board_controller.h"
#include "game/leaderboard/side_mark.h"
#include "game/match/end_game_state.h"
#include "game/match/game_root.h"

#include <algorithm>
#include <string>

// Place is the number as printed, counted from 1. The player's record picks its own text and
// background colours; labels or a background that are not set are skipped.
void ResultRow::Show(int place, const CharacterData& record) {
    const engine::Color& text = record.IsPlayer ? PlayerText : OtherText;
    // The leading :: reaches the free function, since the row's own SideMark label hides that name
    // in here.
    for (const auto& [label, value] :
         {std::pair{Place, std::to_string(place)}, std::pair{SideMark, std::string(::SideMark(record.Side))},
          std::pair{Name, record.NickName}, std::pair{Catches, std::to_string(record.Score)}})
        if (engine::ui::Label* l = label.get()) {
            l->SetText(value);
            l->SetColor(text);
        }
    if (engine::ui::Image* back = Background.get()) back->SetColor(record.IsPlayer ? PlayerColor : OtherColor);
}

void ResultCard::OnEnabled() {
    GameRoot* root = GameRoot::Instance();
    const bool on = root && root->GameSettings && root->GameSettings->ResultCard;
    if (engine::SceneObject* card = Card.get()) card->SetActive(on);
    // With the card switched off, the covered objects and the buttons stay as they are.
    if (!on || !root->LeaderBoardController) return;
    for (const auto& covered : Covered)
        if (engine::SceneObject* o = covered.get()) o->SetActive(false);
    FillRows();

    const LeaderBoardController& board = *root->LeaderBoardController;
    const std::int32_t place = board.GetPlayerPlace();
    const auto ranking = board.Rank();
    // The place is an index into the ranking counted from 0, and negative when there is no player
    // in it; the score then counts as 0.
    const std::int32_t score = place >= 0 ? ranking[std::size_t(place)]->Score : 0;
    // Once swapped, a further enable must stop here, or the second exchange would put the buttons
    // back.
    if (EndGameState::IsWin(place, score) || swapped_) return;
    // A loss: Retry where Next was (first in reading order), Next as "Skip" where Retry was.
    engine::ui::UiRect* next = NextButton.get();
    engine::ui::UiRect* retry = RetryButton.get();
    if (next && retry) {
        // Next's position and size are saved first, because the two calls below overwrite them
        // before Retry takes them over.
        const glm::vec2 nextAt = next->anchoredPosition(), nextSize = next->sizeDelta();
        next->SetAnchoredPosition(retry->anchoredPosition());
        next->SetSizeDelta(retry->sizeDelta());
        retry->SetAnchoredPosition(nextAt);
        retry->SetSizeDelta(nextSize);
        // The first choice's colour goes with its place.
        auto* nextImage = next->object().GetComponent<engine::ui::Image>();
        auto* retryImage = retry->object().GetComponent<engine::ui::Image>();
        if (nextImage && retryImage) {
            const engine::Color nextColor = nextImage->color();
            nextImage->SetColor(retryImage->color());
            retryImage->SetColor(nextColor);
        }
        // Set only after a real exchange, so an enable that lacked one of the buttons does not
        // block a later one.
        swapped_ = true;
    }
    if (engine::ui::Label* label = NextLabel.get()) label->SetText("Skip");
}

void ResultCard::FillRows() {
    const LeaderBoardController& board = *GameRoot::Instance()->LeaderBoardController;
    const auto ranking = board.Rank();
    const std::size_t rows = Rows.size();
    const std::int32_t playerPlace = board.GetPlayerPlace();
    for (std::size_t i = 0; i < rows; ++i) {
        ResultRow* row = Rows[i].get();
        if (!row) continue;
        // The last row keeps the player's place when the ranking is longer than the card.
        std::size_t shown = i;
        // With 5 rows, 8 records and the player at index 6, the fifth row shows index 6 as place
        // 7. A player at index 2 already has a row, so the fifth row keeps index 4.
        if (ranking.size() > rows && i + 1 == rows && playerPlace >= std::int32_t(rows - 1))
            shown = std::size_t(playerPlace);
        // Rows beyond the ranking go off: 3 records on a card of 5 rows hide the last two. This
        // must come before the measuring below, which counts active rows only.
        row->object().SetActive(shown < ranking.size());
        if (shown >= ranking.size() || !ranking[shown]) continue;
        const CharacterData& data = *ranking[shown];
        row->Show(int(shown) + 1, data);
    }
    // The card ends a row's gap below the last row it shows.
    engine::SceneObject* card = Card.get();
    engine::ui::UiRect* cardRect = card ? card->GetComponent<engine::ui::UiRect>() : nullptr;
    float bottom = 0.0f;  // below the card's top, canvas units
    float gap = 0.0f;
    for (const auto& handle : Rows)
        if (const ResultRow* row = handle.get(); row && row->object().activeSelf())
            if (const auto* rect = row->object().GetComponent<engine::ui::UiRect>()) {
                // Positions run negative downwards: a row 40 high at y = -160 ends 200 below the
                // top. Its gap is 12, so as the last row it makes the card 212 high.
                bottom = std::max(bottom, rect->sizeDelta().y - rect->anchoredPosition().y);
                gap = rect->sizeDelta().y * 0.3f;
            }
    // With no active row to measure, bottom stays 0 and the card keeps its size.
    if (cardRect && bottom > 0.0f) cardRect->SetSizeDelta({cardRect->sizeDelta().x, bottom + gap});
}

void ResultRow::RegisterType(engine::data::Registry& r) {
    r.Component<ResultRow>("ResultRow")
        .Field("Place", &ResultRow::Place)
        .Field("Name", &ResultRow::Name)
        .Field("Catches", &ResultRow::Catches)
        .Field("SideMark", &ResultRow::SideMark)
        .Field("Background", &ResultRow::Background)
        .Field("PlayerColor", &ResultRow::PlayerColor)
        .Field("OtherColor", &ResultRow::OtherColor)
        .Field("PlayerText", &ResultRow::PlayerText)
        .Field("OtherText", &ResultRow::OtherText);
}

void ResultCard::RegisterType(engine::data::Registry& r) {
    r.Component<ResultCard>("ResultCard")
        .Field("Card", &ResultCard::Card)
        .Field("Rows", &ResultCard::Rows)
        .Field("NextButton", &ResultCard::NextButton)
        .Field("RetryButton", &ResultCard::RetryButton)
        .Field("NextLabel", &ResultCard::NextLabel)
        .Field("Covered", &ResultCard::Covered);
}
