#pragma once
// LeaderBoardFade: the leaderboard turns translucent while it would hide the fight. On the
// leaderboard's object: while a character in play stands under the board on the screen (its
// box, feet to head as `CharacterHeight`, half as wide, through the main camera), the board fades
// to `CoveredAlpha` (an Opacity on its object, added when missing) over `FadeSeconds`, and back
// when nobody is under it. Characters are the active objects tagged "Player", "Enemy" and
// "Allies". (Its rows are stacked by a RowStack, which makes them grow with the text size.)
//
// Presentation only: it reads where characters are and writes only the board's opacity. Without
// a main camera it never fades. Everything it looks at is found at start (and the characters
// once they are in the arena), so a steady frame looks nothing up.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/ui/rect.h"

#include <vector>

namespace engine::ui {
class Opacity;
class UiRect;
}  // namespace engine::ui

class LeaderBoardFade : public engine::Component {
  public:
    // ---- designer fields ----
    float CoveredAlpha = 0.35f;    // the board's opacity while a character is under it
    float FadeSeconds = 0.2f;      // to fade all the way, either way
    float CharacterHeight = 2.0f;  // world units, feet to head

    // Whether a character was under the board at the last frame.
    bool covered() const { return covered_; }

    static constexpr std::size_t kMaxCharacters = 128;  // characters looked at; the rest are ignored

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
    void OnLateFrame() override;

  private:
    void FindCharacters();
    bool AnyoneUnder(const engine::ui::Rect& board) const;

    engine::Handle<engine::ui::UiRect> board_;
    engine::Handle<engine::ui::Opacity> opacity_;
    std::vector<engine::Handle<engine::SceneObject>> characters_;
    bool covered_ = false;
};
