#pragma once
// One on-screen leaderboard row: "<score> - <nick name>" on a background tinted by whether the
// row shows the player, and beside it the mark of the record's side (side_mark.h), so that a
// row tells its side by shape as well as by colour. The row has no place of its own; the
// leaderboard decides which record it shows.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "game/settings/settings.h"

#include <memory>

class LeaderBoardPlaceController : public engine::Component {
  public:
    engine::Handle<engine::ui::Label> NickName;
    engine::Handle<engine::ui::Image> Background;
    engine::Handle<engine::ui::Label> SideMark;  // optional
    engine::Color PlayerColor = engine::Color::White();
    engine::Color BotColor = engine::Color::White();

    // Shows `data`; an absent record leaves the row as it is.
    void SetData(const std::shared_ptr<CharacterData>& data);

    static void RegisterType(engine::data::Registry& r);
};
