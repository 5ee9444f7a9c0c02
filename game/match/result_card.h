#pragma once
// ResultCard: the result screen's card with the match's full ranking, and the order of its two
// buttons. It sits on the result panel and does its work when the end of the match switches the
// panel on (its enable handler), reading the leaderboard and changing nothing of the match.
//
// With GameSettings.ResultCard on:
//   - `Card` is shown and its rows (`Rows`, top to bottom) show the ranking: place (1-based),
//     the side's mark (side_mark.h), nick name and catches (points), the player's row marked.
//     Rows beyond the ranking are hidden; a ranking longer than the rows shows the best and, in
//     the last row, the player with its own place, so the player's row is always there. The
//     card takes the height of the rows it shows (rows hang from its top: sizeDelta.y -
//     anchoredPosition.y below it).
//   - after a loss Retry is the first choice: it takes the place of Next (the first button in
//     reading order, where the keyboard's focus starts) with its size and colour, and Next
//     moves to Retry's and reads "Skip".
// With it off the card stays hidden and the buttons stay as designed: the result screen as the
// end of the match alone shows it.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "game/settings/settings.h"

#include <vector>

// One row of the card.
class ResultRow : public engine::Component {
  public:
    engine::Handle<engine::ui::Label> Place;
    engine::Handle<engine::ui::Label> Name;
    engine::Handle<engine::ui::Label> Catches;
    engine::Handle<engine::ui::Label> SideMark;  // optional
    engine::Handle<engine::ui::Image> Background;
    engine::Color PlayerColor = engine::Color::White();  // the player's row: background
    engine::Color OtherColor = engine::Color::Clear();
    engine::Color PlayerText = engine::Color::White();  // and text
    engine::Color OtherText = engine::Color::White();

    // `place` counted from 1.
    void Show(int place, const CharacterData& record);

    static void RegisterType(engine::data::Registry& r);
};

class ResultCard : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> Card;
    std::vector<engine::Handle<ResultRow>> Rows;
    engine::Handle<engine::ui::UiRect> NextButton;
    engine::Handle<engine::ui::UiRect> RetryButton;
    engine::Handle<engine::ui::Label> NextLabel;  // reads "Skip" after a loss
    // Hidden while the card shows (the in-match leaderboard: the card ranks everyone, and the
    // rows would lie under the headline and the card on a narrow screen).
    std::vector<engine::Handle<engine::SceneObject>> Covered;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnEnabled() override;

  private:
    void FillRows();
    bool swapped_ = false;  // the buttons' places were exchanged (once per scene)
};
