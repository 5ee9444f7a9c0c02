#include "first_screens.h"

#include "engine/ui/canvas.h"
#include "engine/ui/conversions.h"
#include "engine/ui/ui_system.h"
#include "game/ads/terms_of_service_dialog.h"
#include "game/match/game_root.h"

namespace app {

Nimbo::Analytics::TermsOfServiceDialog* TermsDialogLookup::Find(engine::World& world) {
    if (!dialog_ && world.objects().size() != objects_) {
        objects_ = world.objects().size();
        // Shown or not: it waits, hidden, under the ads object from the start-up scene on.
        dialog_ = engine::HandleTo(world.FindObjectOfType<Nimbo::Analytics::TermsOfServiceDialog>(true));
    }
    return dialog_.get();
}

WaitingScreen FindWaitingScreen(engine::World& world, TermsDialogLookup& lookup) {
    if (auto* terms = lookup.Find(world); terms && terms->shown()) {
        WaitingScreen waiting{FirstScreen::TermsDialog, std::nullopt};
        if (const engine::ui::Button* close = terms->CloseButton.get()) {
            const auto* canvas = close->object().GetComponentInParent<engine::ui::Canvas>();
            waiting.tapAt = engine::ui::WorldToScreenPoint(canvas ? canvas->conversionCamera() : nullptr,
                                                           close->placement().position());
        }
        return waiting;
    }
    // The tutorial is shown until the first tap, before the countdown.
    if (GameRoot* root = GameRoot::Instance(); root && !root->GameCanStarted && world.Find("Tutorial"))
        return {FirstScreen::Tutorial, world.System<engine::ui::UiSystem>().screenSize() * 0.5f};
    return {};
}

const char* Describe(FirstScreen screen) {
    switch (screen) {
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
    return screen == FirstScreen::TermsDialog ? "--accept-terms" : "--skip-tutorial";
}

FirstScreen FirstScreenPass::BeforeFrame(engine::World& world) {
    if (tap_.down()) {
        tap_.Lift(world);
        return FirstScreen::None;
    }
    const WaitingScreen found = FindWaitingScreen(world, terms_);
    if (pass_.Passes(found.screen) && found.tapAt) {
        tap_.Press(world, *found.tapAt);
        return FirstScreen::None;
    }
    // Not passed (or, without its button, not passable): it waits.
    if (found.screen == waiting_) return FirstScreen::None;
    waiting_ = found.screen;
    since_ = world.frameCount();
    return waiting_;
}

void ScreenTap::Press(engine::World& world, glm::vec2 screen) {
    at_ = screen;
    world.System<engine::ui::UiSystem>().PointerDown(finger_, at_);
    down_ = true;
}

void ScreenTap::Lift(engine::World& world) {
    world.System<engine::ui::UiSystem>().PointerUp(finger_, at_);
    down_ = false;
}

}  // namespace app
