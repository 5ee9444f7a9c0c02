#pragma once
// RowStack: lays `Rows` one under another from the top of its object's rectangle, each as high as
// it was designed times the player's text size (UiSystem::textScale), `Gap` canvas units (times
// the text size) apart, starting `Top` units below the top edge. Rows keep their own horizontal
// anchors, width and x; the stack sets only their height and place down the rectangle, so a
// column of text (leaderboard rows, a feed, a banner under it) makes room for larger text
// instead of running its lines into one another. An inactive row takes no room. With `FitHeight`
// the stack's rectangle takes the rows' height (from `Top` down to the last shown row).
//
// Rows are laid out when the stack starts and whenever the text size or the set of shown rows
// changes (looked at after every frame; a steady frame looks nothing up). Each row must be a
// child of the stack's object, anchored at its top (anchorMin.y = anchorMax.y = 1, pivot.y = 1).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"

#include <vector>

namespace engine::ui {

class UiRect;

class RowStack : public Component {
  public:
    // ---- designer fields ----
    std::vector<Handle<UiRect>> Rows;
    float Top = 0.0f;  // canvas units from the top edge to the first row
    float Gap = 0.0f;  // canvas units between rows at 100% text
    bool FitHeight = false;

    static void RegisterType(data::Registry& r);

  protected:
    void OnStart() override;
    void OnLateFrame() override;

  private:
    void Lay(float textScale);

    std::vector<float> heights_;  // each row's designed height, canvas units
    std::vector<bool> shown_;     // which rows took room at the last layout
    float laidScale_ = 0.0f;      // the text size of the last layout (0: none yet)
};

}  // namespace engine::ui
