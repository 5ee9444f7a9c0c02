/*
 * Finds which opening screen waits for the player and can tap past it. FindWaitingScreen names the
 * screen and the place to tap; FirstScreenPass::BeforeFrame presses there when its pass_ allows
 * that screen, and lifts the finger on its following call. WaitingScreenLookup keeps handles
 * between calls so that the world is not searched each time.
 */
#include "first_screens.h"

#include "engine/ui/canvas.h"
#include "engine/ui/conversions.h"
#include "engine/ui/ui_system.h"
#include "game/ads/terms_of_service_dialog.h"
#include "game/match/game_root.h"
#include "game/startup/home_screen.h"

namespace app {
namespace {

// Where a tap lands on `button`, in screen pixels.
glm::vec2 TapPoint(const engine::ui::Button& button) {
    const auto* canvas = button.object().GetComponentInParent<engine::ui::Canvas>();
    return engine::ui::WorldToScreenPoint(canvas ? canvas->conversionCamera() : nullptr, button.placement().position());
}

}  // namespace

void WaitingScreenLookup::Refresh(engine::World& world) {
    // The number of objects serves as the sign that the world has changed: while it equals the
    // last one seen, neither search runs. A handle that still points to something is not looked up
    // again either.
    if (world.objects().size() == objects_) return;
    objects_ = world.objects().size();
    // Shown or not: the dialog waits, hidden, under the ads object from the start-up scene on.
    if (!dialog_) dialog_ = engine::HandleTo(world.FindObjectOfType<Nimbo::Analytics::TermsOfServiceDialog>(true));
    if (!home_) home_ = engine::HandleTo(world.FindObjectOfType<HomeScreen>(true));
}

Nimbo::Analytics::TermsOfServiceDialog* WaitingScreenLookup::Terms(engine::World& world) {
    Refresh(world);
    return dialog_.get();
}

HomeScreen* WaitingScreenLookup::Home(engine::World& world) {
    Refresh(world);
    HomeScreen* home = home_.get();
    // A home screen that is inactive or already marked for destruction counts as gone, though the
    // handle still reaches it; otherwise it would be reported, and tapped, while on its way out.
    return home && !home->object().destroyRequested() && home->object().activeInHierarchy() ? home : nullptr;
}

WaitingScreen FindWaitingScreen(engine::World& world, WaitingScreenLookup& screens) {
    // Tested first because the dialog covers the other screens, and a tap meant for Play would
    // land on it. Without a close button tapAt stays empty, and BeforeFrame then reports the
    // screen as waiting instead of tapping.
    if (auto* terms = screens.Terms(world); terms && terms->shown()) {
        WaitingScreen waiting{FirstScreen::TermsDialog, std::nullopt};
        if (const engine::ui::Button* close = terms->CloseButton.get()) waiting.tapAt = TapPoint(*close);
        return waiting;
    }
    // The home scene's Play button is the object named "Play" (it holds nothing but the screen).
    if (screens.Home(world)) {
        WaitingScreen waiting{FirstScreen::HomeScreen, std::nullopt};
        if (const engine::SceneObject* play = world.Find("Play"))
            if (const auto* button = play->GetComponent<engine::ui::Button>()) waiting.tapAt = TapPoint(*button);
        return waiting;
    }
    // The tutorial is shown until the first tap, before the countdown.
    if (GameRoot* root = GameRoot::Instance(); root && !root->GameCanStarted && world.Find("Tutorial"))
        return {FirstScreen::Tutorial, world.System<engine::ui::UiSystem>().screenSize() * 0.5f};
    return {};
}

const char* Describe(FirstScreen screen) {
    switch (screen) {
        case FirstScreen::HomeScreen:
            return "the home screen";
        case FirstScreen::TermsDialog:
            return "the terms dialog";
        case FirstScreen::Tutorial:
            return "the tutorial";
        case FirstScreen::None:
            break;
    }
    return "nothing";
}

const char* PassOption(FirstScreen screen) {
    switch (screen) {
        case FirstScreen::HomeScreen:
            return "--press-play";
        case FirstScreen::TermsDialog:
            return "--accept-terms";
        case FirstScreen::Tutorial:
        case FirstScreen::None:
            break;
    }
    return "--skip-tutorial";
}

// Returns a screen only on the call that first finds it waiting, and None while it goes on
// waiting, during a tap and when nothing is found. Finding nothing also resets waiting_, so a
// screen that comes back is reported again.
FirstScreen FirstScreenPass::BeforeFrame(engine::World& world) {
    if (tap_.down()) {
        tap_.Lift(world);
        return FirstScreen::None;
    }
    const WaitingScreen found = FindWaitingScreen(world, screens_);
    if (pass_.Passes(found.screen) && found.tapAt) {
        PressToPass(tap_, world, found);
        return FirstScreen::None;
    }
    // Not passed (or, without its button, not passable): it waits.
    if (found.screen == waiting_) return FirstScreen::None;
    waiting_ = found.screen;
    since_ = world.frameCount();
    return waiting_;
}

// Leaves the finger down; the caller must lift it later, which in the tutorial is the throw. On a
// screen 1080 pixels wide the tutorial's press at x = 540 is dragged to 648.
void PressToPass(ScreenTap& tap, engine::World& world, const WaitingScreen& waiting) {
    GA_ASSERT(waiting.tapAt.has_value(), "a screen passed without a place to tap");
    tap.Press(world, *waiting.tapAt);
    // The tutorial's steps: aim (a drag, a tenth of the screen's width) then throw (the lift).
    if (waiting.screen == FirstScreen::Tutorial)
        tap.Drag(world, *waiting.tapAt + glm::vec2(world.System<engine::ui::UiSystem>().screenSize().x * 0.1f, 0.0f));
}

void ScreenTap::Press(engine::World& world, glm::vec2 screen) {
    at_ = screen;
    world.System<engine::ui::UiSystem>().PointerDown(finger_, at_);
    down_ = true;
}

void ScreenTap::Drag(engine::World& world, glm::vec2 screen) {
    at_ = screen;
    world.System<engine::ui::UiSystem>().PointerMove(finger_, at_);
}

void ScreenTap::Lift(engine::World& world) {
    // Lifts where the last Press or Drag left the finger, so the release adds no movement of its
    // own.
    world.System<engine::ui::UiSystem>().PointerUp(finger_, at_);
    down_ = false;
}

}  // namespace app
