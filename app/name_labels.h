#pragma once
// NameLabels: draws the nick names over the characters where name_label_layout.h puts them,
// each frame, through the scene's main camera: scaled with the character on the screen, faded
// with distance, never covering one another, inside the safe area. A nick name is a label in the
// world on an object with a NickNameController; the character stands at its parent's position.
// A character off the screen (or partly off it, feet to head) gets no name.
// The other labels in the world (the "+1") are left to the caller.

#include "engine/render/font_atlas.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "name_label_layout.h"

#include <vector>

namespace engine {
class World;
}

namespace app {

class NameLabels {
  public:
    // Whether `item` is a nick name this pass draws.
    static bool IsName(const engine::ui::UiDrawItem& item);

    // Lays out and appends the nick names among `items` as screen text. Without a main camera
    // (or a player to measure distances from: every name counts as near) it still draws them.
    void Append(const std::vector<engine::ui::UiDrawItem>& items, engine::World& world,
                const engine::render::FontAtlas& font, glm::vec2 screen, engine::render::UiDrawList& out);

    NameLabelStyle style;  // textScale is taken from the world's user interface at each call

    // What the last call laid out, in the order of `items` (for tests).
    const std::vector<NameLabel>& laidOut() const { return labels_; }

  private:
    std::vector<NameLabel> labels_;
    std::vector<const engine::ui::UiDrawItem*> sources_;
    std::vector<std::size_t> order_;
};

}  // namespace app
