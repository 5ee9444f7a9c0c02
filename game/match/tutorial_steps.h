#pragma once
// TutorialSteps: the first level's tutorial as steps the player does, on the tutorial panel.
//
//   1. aim: press and drag (a finger, the mouse, or a direction key held, which the game reads
//      as a finger dragged all the way); done once the press has moved `DragDistance` screen
//      pixels from where it began;
//   2. throw: let go of that press; done when it lifts (the tutorial is then complete).
// A press let go before it has dragged far enough starts step 1 again. Each step begun is an
// information line ("tutorial step: aim", "tutorial step: throw", "tutorial step: done"). The panel takes every
// press while it shows, so nothing moves or throws in the match meanwhile.
//
// On a touch screen an animated hand shows each step along the drag line: it presses at the
// line's left end and slides to the right end, then lifts there. Where there is a keyboard
// (engine::InputDevices) the hand and the line give way to key caps with the player's own direction keys,
// the right-hand key shown held, then let go. `StepText` shows the step's line: `TouchTexts`
// or `KeyTexts` (two lines each, one per step).
//
// It does all this only with GameSettings.TutorialStoredAsDone on (the level builder waits for
// done()); with the switch off it leaves the panel exactly as designed and the first press
// dismisses it, as the level builder has it.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/pointer.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

#include <string>
#include <vector>

namespace engine::data {
class Registry;
}

class TutorialSteps : public engine::Component, public engine::ui::PointerHandler {
  public:
    enum class Step { Aim, Throw, Done };

    // ---- designer fields ----
    engine::Handle<engine::ui::Label> StepText;
    engine::Handle<engine::ui::UiRect> DragLine;  // the hand's way: its left end to its right end
    engine::Handle<engine::ui::UiRect> Hand;      // moved along the line; its pivot is the fingertip
    engine::Handle<engine::ui::Image> Touch;      // round the fingertip (its designed colour) while pressing
    engine::Handle<engine::SceneObject> KeyCaps;  // shown instead of the hand with a keyboard
    std::vector<engine::Handle<engine::ui::Label>> KeyLabels;  // up, left, down, right
    engine::Handle<engine::ui::Image> HeldKey;                 // the cap shown held while the hand would press
    engine::Color HeldColor = engine::Color::White();
    engine::Color ReleasedColor = engine::Color::White();
    std::vector<std::string> TouchTexts;
    std::vector<std::string> KeyTexts;
    float DragDistance = 40.0f;  // screen pixels

    Step step() const { return step_; }
    bool done() const { return step_ == Step::Done; }
    // Whether the steps are played (the designer's switch is on).
    bool active() const { return active_; }

    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnEnabled() override;
    void OnFrame() override;

  private:
    void Enter(Step step);
    void Animate();

    bool active_ = false;
    bool keyboard_ = false;
    Step step_ = Step::Aim;
    int pointer_ = engine::kNoPointer;  // the press being followed
    float seconds_ = 0;                 // since the step began
    float touchAlpha_ = -1.0f;          // the touch's designed opacity, read when first shown
};
