/*
 * Routes keyboard, pointer and controller input to the settings screen, the pause overlay or the
 * game's user interface. The constructor installs the input's sinks, and the pointer and key
 * handlers test settingsShown() first, then paused(). Steering goes through two sticks that post
 * pointer events to the same UiSystem; their handlers look at each other's fingerDown() before
 * pressing. Both sticks ask ActiveJoystick() where to press, and Tick drives their per-frame
 * updates.
 */
#include "desktop_controls.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/ads/terms_of_service_dialog.h"
#include "game/joystick/floating_joystick.h"
#include "game/match/save_clip_button.h"
#include "screen_ui.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>

namespace app {
namespace {

using engine::render::Key;

// The centre of the joystick's touch area on screen.
std::optional<glm::vec2> JoystickPoint(FloatingJoystick* joystick) {
    // Null is accepted, so callers can pass ActiveJoystick() straight in and get "no point"
    // outside a match.
    if (!joystick) return std::nullopt;
    const auto* area = joystick->object().GetComponent<engine::ui::UiRect>();
    if (!area) return std::nullopt;
    return area->screenRect().center();
}

double SteadySeconds() {
    // The steady clock's starting point is arbitrary: only the difference between two readings
    // means anything, and changes to the system's time of day do not disturb it.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Members are initialised in the order the class declares them, so actions_ must stay declared
// before stick_, whose initialiser reads actions_.now. The lambdas keep `this`, which is why the
// object can be neither copied nor moved.
DesktopControls::DesktopControls(engine::World& world, engine::render::Input& input, Actions actions)
    : world_(world),
      ui_(world.System<engine::ui::UiSystem>()),
      input_(input),
      actions_(std::move(actions)),
      stick_([this] { return JoystickPoint(ActiveJoystick()); },
             [this](const engine::PointerInput& e) { ui_.PostPointer(e); },
             actions_.now ? actions_.now : KeyboardStick::Clock(SteadySeconds)),
      controllerStick_(
          [this]() -> std::optional<ControllerStick::Target> {
              FloatingJoystick* joystick = ActiveJoystick();
              const std::optional<glm::vec2> at = JoystickPoint(joystick);
              if (!at) return std::nullopt;
              return ControllerStick::Target{*at, joystick->BaseRadiusPixels()};
          },
          [this](const engine::PointerInput& e) { ui_.PostPointer(e); }),
      focus_(world) {
    input_.sinks.pointer = [this](const engine::PointerInput& e) { OnPointer(e); };
    input_.sinks.keyDown = [this](Key key) { OnKeyDown(key); };
    input_.sinks.keyUp = [this](Key key) { OnKeyUp(key); };
    input_.sinks.resized = [this](glm::ivec2 size) { ui_.SetScreenSize(glm::vec2(size)); };
    input_.sinks.stick = [this](glm::vec2 stick) { OnStick(stick); };
    input_.sinks.keyCapture = [this](int scancode) { return CaptureKey(scancode); };
    input_.sinks.focusLost = [this] {
        if (ActiveJoystick()) Pause();
    };
}

FloatingJoystick* DesktopControls::ActiveJoystick() {
    // A scene without a joystick is searched once: its index stays in joystickScene_ and later
    // calls skip the lookup. A joystick that is found sets the index back to -2 below, so when its
    // handle empties the next call searches again, even in the same scene.
    if (!joystick_ && world_.currentSceneIndex() != joystickScene_) {
        joystickScene_ = world_.currentSceneIndex();
        joystick_ = engine::HandleTo(world_.FindObjectOfType<FloatingJoystick>(true));
    }
    if (joystick_) joystickScene_ = -2;  // once it is gone, whatever comes next is searched
    FloatingJoystick* joystick = joystick_.get();
    // Tested at each call, not cached, because the joystick can be switched off and on while the
    // handle stays valid.
    return joystick && joystick->object().activeInHierarchy() ? joystick : nullptr;
}

void DesktopControls::Tick() {
    stick_.Update();
    controllerStick_.Update();
}

void DesktopControls::HideJoystickBase() {
    if (FloatingJoystick* joystick = ActiveJoystick(); joystick && !joystick->IsPressed) joystick->SetBaseHidden(true);
}

void DesktopControls::OnStick(glm::vec2 stick) {
    // One virtual finger at a time: the keyboard's, or the controller's.
    if (paused() || stick_.fingerDown()) return;
    // The same threshold at which ControllerStick::Move puts the finger down, and done before it,
    // so the base is already hidden when the Down is posted.
    if (!controllerStick_.fingerDown() && glm::length(stick) > ControllerStick::kDeadZone) HideJoystickBase();
    controllerStick_.Move(stick);
}

void DesktopControls::AddOverlayDrawing(engine::render::RenderSystem& render) {
    render.uiSources.push_back([this](engine::render::UiDrawList& out, glm::vec2 size) {
        // While paused, the ring is drawn only for the settings screen, whose buttons focus_ moves
        // among; the pause overlay keeps a focus of its own. The lambda reads the state at each
        // draw and holds `this`, so this object must outlive the drawing.
        if (keyboardInUse_ && (!paused() || settingsShown()))
            if (const engine::ui::Button* focused = focus_.Current()) AppendFocusRing(*focused, out);
        if (PauseButtonShown()) pauseButton_.Append(out, size, ui_.safeInsets());
        if (!settingsShown()) overlay_.Append(out, size);
    });
}

void DesktopControls::AppendFocusRing(const engine::ui::Button& button, engine::render::UiDrawList& out) const {
    const auto* rect = button.object().GetComponent<engine::ui::UiRect>();
    if (!rect) return;
    const engine::ui::Rect r = rect->screenRect();
    // With a shorter side of 1080 pixels the line is 4.5 wide; at 720 or less it stays at 3. The
    // ring's outer edge lies two widths outside the button, which leaves a gap of one width
    // between line and button.
    const float w = std::max(3.0f, std::min(ui_.screenSize().x, ui_.screenSize().y) / 240.0f);  // line width, pixels
    const glm::vec2 lo = r.min - glm::vec2(2.0f * w), hi = r.max() + glm::vec2(2.0f * w);
    const auto side = [&out](glm::vec2 a, glm::vec2 b) {
        engine::render::UiQuad q;
        q.min = a;
        q.max = b;
        q.color = {1.0f, 1.0f, 1.0f, 0.9f};
        out.AddQuad(q);
    };
    side(lo, {hi.x, lo.y + w});
    side({lo.x, hi.y - w}, hi);
    side(lo, {lo.x + w, hi.y});
    side({hi.x - w, lo.y}, hi);
}

void DesktopControls::Pause() {
    if (paused()) return;
    input_.ReleaseAll();  // their ups reach the game before the overlay takes the input
    // OnStick ignores the controller while paused, so a finger it holds would not see the stick
    // let go. Lifting it here also makes the stick return to the centre before it steers after the
    // resume.
    controllerStick_.Lift();
    pauseButton_.Reset();
    overlay_.OfferSettings(settings_ != nullptr);
    overlay_.Show();
    input_.SetHeldPause(true);
}

void DesktopControls::Resume() {
    // Settings must close along with the overlay: the pointer and key handlers ask settingsShown()
    // before paused(), so a screen left open would go on taking the input of the resumed game.
    if (settings_) settings_->Close();
    overlay_.Hide();
    input_.SetHeldPause(false);
}

void DesktopControls::OnPointer(const engine::PointerInput& e) {
    // A mouse or finger press ends keyboard use: the focus ring goes and the joystick's base,
    // hidden by HideJoystickBase, may show again. Moves and releases do not count, so nudging the
    // mouse leaves the ring in place.
    if (e.phase == engine::PointerPhase::Down && e.pointerId != engine::kKeyboardPointer) {
        keyboardInUse_ = false;
        if (FloatingJoystick* joystick = ActiveJoystick()) joystick->SetBaseHidden(false);
    }
    if (settingsShown()) {
        ui_.PostPointer(e);
        return;
    }
    if (!paused()) {
        // NotMine passes the event on to the game and Clicked pauses. With any other outcome the
        // button keeps the event, so a press that begins on it does not also steer the character.
        const auto mine = PauseButtonShown() ? pauseButton_.HandlePointer(e, ui_.screenSize(), ui_.safeInsets())
                                             : PauseButton::Outcome::NotMine;
        if (mine == PauseButton::Outcome::Clicked) Pause();
        if (mine == PauseButton::Outcome::NotMine) ui_.PostPointer(e);
        return;
    }
    if (const auto chosen = overlay_.HandlePointer(e, ui_.screenSize())) Choose(*chosen);
}

void DesktopControls::Choose(PauseOverlay::Choice choice) {
    switch (choice) {
        case PauseOverlay::Choice::Resume:
            Resume();
            return;
        case PauseOverlay::Choice::Settings:
            if (settings_) settings_->Open();
            return;
        case PauseOverlay::Choice::Quit:
            QuitChosen();
            return;
    }
}

bool DesktopControls::CaptureKey(int scancode) {
    SettingsMenu* menu = settings_ ? settings_->menu() : nullptr;
    if (!menu || !menu->awaitingKey()) return false;
    keyboardInUse_ = true;
    menu->TakeKey(scancode);  // Escape cancels the wait
    return true;
}

void DesktopControls::OnSettingsKey(Key key) {
    switch (key) {
        case Key::Escape:
            settings_->Close();  // back to the pause overlay, its Settings still focused
            return;
        case Key::ToggleFullscreen:
            if (actions_.toggleFullscreen) actions_.toggleFullscreen();
            return;
        case Key::Confirm:
        case Key::Throw:
            if (engine::ui::Button* button = focus_.Current()) button->Click();
            return;
        case Key::FocusNext:
        case Key::FocusPrevious:
            focus_.Move(key == Key::FocusNext ? 1 : -1);
            return;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            focus_.Move(key == Key::Down || key == Key::Right ? 1 : -1);
            return;
        default:
            return;  // the game's keys wait until the screen is closed
    }
}

void DesktopControls::QuitChosen() {
    // The pause is lifted only once home() has returned true; otherwise the home screen would come
    // up under the overlay with game time still held. With no home action, or a false from it, the
    // program is asked to quit and the overlay stays.
    if (actions_.home && actions_.home()) {
        Resume();
    } else if (actions_.quit) {
        actions_.quit();
    }
}

void DesktopControls::OnKeyDown(Key key) {
    keyboardInUse_ = true;
    if (settingsShown()) {
        OnSettingsKey(key);
        return;
    }
    switch (key) {
        case Key::Escape:
        case Key::Pause:
            paused() ? Resume() : Pause();
            return;
        case Key::ToggleFullscreen:
            if (actions_.toggleFullscreen) actions_.toggleFullscreen();
            return;
        case Key::SaveClip:
            // Where the result screen shows its Save clip (an active button), it is pressed.
            if (!paused())
                for (auto* button : world_.FindObjectsOfType<SaveClipButton>()) {
                    button->SaveClip();
                    break;
                }
            return;
        case Key::ToggleMute:
            if (actions_.toggleMute) actions_.toggleMute();
            return;
        case Key::Confirm:
            Confirm();
            return;
        case Key::Throw:
            if (!paused() && !stick_.fingerDown() && ActiveJoystick()) {
                HideJoystickBase();
                controllerStick_.Throw();
            } else {
                Confirm();
            }
            return;
        case Key::Digit1:
        case Key::Digit2:
            if (!paused()) PostUiKey(ui_, key);
            return;
        case Key::FocusNext:
        case Key::FocusPrevious:
            MoveFocus(key == Key::FocusNext ? 1 : -1);
            return;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            if (ArrowsDriveTheStick()) {
                // The controller's finger already holds the shared pointer, so the key press is
                // dropped, not kept for later.
                if (controllerStick_.fingerDown()) return;
                HideJoystickBase();
                stick_.KeyDown(key);
            } else {
                MoveFocus(key == Key::Down || key == Key::Right ? 1 : -1);
            }
            return;
    }
}

bool DesktopControls::ArrowsDriveTheStick() {
    // A finger already down counts even if the joystick has since gone inactive, so a second
    // direction key pressed during a drag still reaches the stick instead of moving the focus.
    return !paused() && (stick_.fingerDown() || JoystickPoint(ActiveJoystick()).has_value());
}

void DesktopControls::MoveFocus(int steps) {
    if (paused()) {
        overlay_.MoveFocus(steps);
    } else {
        focus_.Move(steps);
    }
}

// Passed on in every state, paused or not, so that a key pressed before the pause can still be let
// go.
void DesktopControls::OnKeyUp(Key key) { stick_.KeyUp(key); }

void DesktopControls::Confirm() {
    if (paused()) {
        Choose(overlay_.focused());
        return;
    }
    // The terms dialog covers everything: its focused button (OK at first), else OK.
    for (auto* dialog : world_.FindObjectsOfType<Nimbo::Analytics::TermsOfServiceDialog>()) {
        if (dialog->shown()) {
            engine::ui::Button* button = focus_.Current();
            if (button && dialog->Holds(*button))
                button->Click();
            else
                dialog->Close();
            // Returning here keeps the press away from a focused button that lies behind the
            // dialog.
            return;
        }
    }
    if (engine::ui::Button* button = focus_.Current()) button->Click();
}

}  // namespace app
