#pragma once
// SaveClipButton: the result screen's "Save clip". Its operation SaveClip (bound to the button's
// click in scene data, and to the key C on a desktop) writes "Saving the clip..." into
// WhereLabel and, a frame later, once that has been drawn, has the world's ClipSaver make the clip
// of the match's best catch; the label then says where it was saved, or why not. It changes
// nothing of the match.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"

namespace engine::data {
class Registry;
}

class SaveClipButton : public engine::Component {
  public:
    // ---- designer fields ----
    engine::Handle<engine::ui::Label> WhereLabel;  // where the outcome is shown

    void SaveClip();

    static void RegisterType(engine::data::Registry& r);

  private:
    bool saving_ = false;
};
