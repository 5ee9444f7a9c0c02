/*
 * Plays the lesson as a small state machine: pointer events carry it from Aim through Throw to
 * Done, while the frame callback only advances the clock from which the looped picture is drawn.
 * Enabling picks the keyboard or touch presentation and starts at Aim. Step changes go through
 * Enter, which restarts the clock and redraws. One press is followed at a time, by its id in
 * pointer_.
 */
#include "game/match/tutorial_steps.h"

#include "engine/core/input_devices.h"
#include "engine/core/log.h"
#include "engine/core/pointer.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/tween/ease.h"
#include "game/settings/settings.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Enter uses the step's value as an index into the texts, so this must equal the number of steps
// before Done.
constexpr std::size_t kStepCount = 2;  // aim, throw

// One loop of each step's animation, in seconds, and its moments.
constexpr float kAimLoop = 1.8f;
constexpr float kAimPressed = 0.3f;  // the hand has pressed at the line's left end
constexpr float kAimArrived = 1.3f;  // it has slid to the right end
constexpr float kAimLifts = 1.6f;    // it lets go, and the loop starts again
constexpr float kThrowLoop = 1.4f;
constexpr float kThrowLifts = 0.4f;   // the hand starts to let go at the right end
constexpr float kThrowUp = 0.8f;      // it has lifted
constexpr float kLiftHeight = 60.0f;  // canvas units the hand rises as it lets go

// Share of the stretch between `from` and `to` that t has covered, held at 0 before it and 1 after
// it; the two ends must differ. From 0.3 to 1.3, t = 0.8 gives 0.5.
float Progress(float t, float from, float to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); }

}  // namespace

void TutorialSteps::OnEnabled() {
    const auto settings = ::GameSettings::Instance();
    active_ = settings && settings->TutorialStoredAsDone;
    if (!active_) return;  // the panel as designed: the first press dismisses it
    const engine::InputDevices* keyboard = engine::FindKeyboard();
    keyboard_ = keyboard != nullptr;
    if (keyboard)
        for (std::size_t i = 0; i < KeyLabels.size() && i < keyboard->directionKeys.size(); ++i)
            if (engine::ui::Label* label = KeyLabels[i].get()) label->SetText(keyboard->directionKeys[i]);
    if (engine::ui::UiRect* hand = Hand.get()) hand->object().SetActive(!keyboard_);
    // Read only while touchAlpha_ is still negative: Animate writes 0 into this same colour, so
    // reading it again on a later enable could take the hidden state for the design.
    if (const engine::ui::Image* touch = Touch.get(); touch && touchAlpha_ < 0.0f) touchAlpha_ = touch->color().a;
    if (engine::SceneObject* caps = KeyCaps.get()) caps->SetActive(keyboard_);
    if (engine::ui::UiRect* line = DragLine.get()) line->object().SetActive(!keyboard_);  // the caps take its place
    // A press left over from an earlier showing would make OnPointerDown refuse every new one.
    pointer_ = engine::kNoPointer;
    Enter(Step::Aim);
}

void TutorialSteps::Enter(Step step) {
    step_ = step;
    seconds_ = 0.0f;
    engine::log::Info(step == Step::Aim     ? "tutorial step: aim"
                      : step == Step::Throw ? "tutorial step: throw"
                                            : "tutorial step: done");
    const std::vector<std::string>& texts = keyboard_ ? KeyTexts : TouchTexts;
    const std::size_t i = static_cast<std::size_t>(step);
    // Done has the value 2, past the end of a two-line list, so the throw line stays in place.
    if (engine::ui::Label* label = StepText.get(); label && i < texts.size()) label->SetText(texts[i]);
    Animate();
}

void TutorialSteps::OnPointerDown(const engine::ui::PointerEvent& e) {
    if (!active_ || done() || pointer_ != engine::kNoPointer) return;
    pointer_ = e.pointerId;
}

void TutorialSteps::OnDrag(const engine::ui::PointerEvent& e) {
    if (!active_ || e.pointerId != pointer_ || step_ != Step::Aim) return;
    // Measured straight from the press point, not along the path. With a DragDistance of 40, an
    // offset of (24, 32) is just enough.
    if (glm::distance(e.position, e.pressPosition) >= DragDistance) Enter(Step::Throw);
}

void TutorialSteps::OnPointerUp(const engine::ui::PointerEvent& e) {
    if (!active_ || e.pointerId != pointer_) return;
    pointer_ = engine::kNoPointer;
    if (step_ == Step::Throw)
        Enter(Step::Done);
    else if (step_ == Step::Aim)
        seconds_ = 0.0f;  // let go too soon: the hand shows the drag again from its start
}

void TutorialSteps::OnFrame() {
    if (!active_ || done()) return;
    seconds_ += world().clock().deltaTime;
    Animate();
}

// The picture depends only on step_ and seconds_. In Done neither branch runs, and the starting
// values leave the hand at the right end, not lifted and not pressing.
void TutorialSteps::Animate() {
    // How far along the line the hand is (0 left end, 1 right end), how far it has lifted (0 to
    // 1) and whether it presses now.
    float along = 1.0f, lift = 0.0f;
    bool pressing = false;
    if (step_ == Step::Aim) {
        // The remainder makes the loop: 3.5 seconds in, t is 1.7, halfway from 1.6 to 1.8, so the
        // hand is 30 units up at the right end.
        const float t = std::fmod(seconds_, kAimLoop);
        along = engine::tween::Evaluate(engine::tween::Ease::InOutQuad, Progress(t, kAimPressed, kAimArrived));
        pressing = t < kAimLifts;
        lift = t < kAimLifts ? 0.0f : Progress(t, kAimLifts, kAimLoop);
    } else if (step_ == Step::Throw) {
        // `along` keeps its 1 here. From 0.8 to the loop's end at 1.4 the hand rests fully lifted
        // before it presses again.
        const float t = std::fmod(seconds_, kThrowLoop);
        pressing = t < kThrowLifts;
        lift = engine::tween::Evaluate(engine::tween::Ease::OutQuad, Progress(t, kThrowLifts, kThrowUp));
    }
    if (const engine::ui::UiRect* line = DragLine.get()) {
        const glm::vec2 half{line->sizeDelta().x * 0.5f, 0.0f};
        const glm::vec2 start = line->anchoredPosition() - half, end = line->anchoredPosition() + half;
        if (engine::ui::UiRect* hand = Hand.get())
            hand->SetAnchoredPosition(start + (end - start) * along + glm::vec2(0.0f, kLiftHeight * lift));
    }
    if (engine::ui::Image* touch = Touch.get()) {
        engine::Color c = touch->color();
        c.a = pressing ? touchAlpha_ : 0.0f;
        touch->SetColor(c);
    }
    if (engine::ui::Image* key = HeldKey.get()) key->SetColor(pressing ? HeldColor : ReleasedColor);
}

void TutorialSteps::RegisterType(engine::data::Registry& r) {
    using engine::data::Range;
    r.Component<TutorialSteps>("TutorialSteps")
        .Field("StepText", &TutorialSteps::StepText)
        .Field("DragLine", &TutorialSteps::DragLine)
        .Field("Hand", &TutorialSteps::Hand)
        .Field("Touch", &TutorialSteps::Touch)
        .Field("KeyCaps", &TutorialSteps::KeyCaps)
        .Field("KeyLabels", &TutorialSteps::KeyLabels)
        .Field("HeldKey", &TutorialSteps::HeldKey)
        .Field("HeldColor", &TutorialSteps::HeldColor)
        .Field("ReleasedColor", &TutorialSteps::ReleasedColor)
        .Field("TouchTexts", &TutorialSteps::TouchTexts)
        .Field("KeyTexts", &TutorialSteps::KeyTexts)
        .Field("DragDistance", &TutorialSteps::DragDistance, Range{1, 1000, "a distance", "px"})
        .Check([](const TutorialSteps& s, engine::data::Checker& c) {
            if (s.TouchTexts.size() != kStepCount)
                c.Fail("/TouchTexts", "a list of 2 lines (aim, throw), got " + std::to_string(s.TouchTexts.size()));
            if (s.KeyTexts.size() != kStepCount)
                c.Fail("/KeyTexts", "a list of 2 lines (aim, throw), got " + std::to_string(s.KeyTexts.size()));
            // An empty list is allowed and leaves the caps' texts alone; otherwise labels and
            // direction keys are paired by index, so all four are needed.
            if (!s.KeyLabels.empty() && s.KeyLabels.size() != 4)
                c.Fail("/KeyLabels",
                       "a list of 4 labels (up, left, down, right), got " + std::to_string(s.KeyLabels.size()));
        });
}
