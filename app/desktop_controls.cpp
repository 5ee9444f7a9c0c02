#include "desktop_controls.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/ads/terms_of_service_dialog.h"
#include "game/joystick/floating_joystick.h"
#include "screen_ui.h"

#include <algorithm>
#include <chrono>

namespace app {
namespace {

using engine::render::Key;

// The centre of the joystick's touch area on screen, when the scene has an active joystick.
std::optional<glm::vec2> JoystickPoint(engine::World& world) {
    FloatingJoystick* joystick = world.FindObjectOfType<FloatingJoystick>();
    if (!joystick) return std::nullopt;
    const auto* area = joystick->object().GetComponent<engine::ui::UiRect>();
    if (!area) return std::nullopt;
    return area->screenRect().center();
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DesktopControls::DesktopControls(engine::World& world, engine::render::Input& input, Actions actions)
    : world_(world),
      ui_(world.System<engine::ui::UiSystem>()),
      input_(input),
      actions_(std::move(actions)),
      toUi_(UiPointerSink(ui_)),
      stick_([&world] { return JoystickPoint(world); }, [this](const engine::render::PointerEvent& e) { toUi_(e); },
             actions_.now ? actions_.now : KeyboardStick::Clock(SteadySeconds)),
      focus_(world) {
    input_.sinks.pointer = [this](const engine::render::PointerEvent& e) { OnPointer(e); };
    input_.sinks.keyDown = [this](Key key) { OnKeyDown(key); };
    input_.sinks.keyUp = [this](Key key) { OnKeyUp(key); };
    input_.sinks.resized = [this](glm::ivec2 size) { ui_.SetScreenSize(glm::vec2(size)); };
}

void DesktopControls::Tick() { stick_.Update(); }

void DesktopControls::AddOverlayDrawing(engine::render::RenderSystem& render) {
    render.uiSources.push_back([this](engine::render::UiDrawList& out, glm::vec2 size) {
        if (keyboardInUse_ && !paused())
            if (const engine::ui::Button* focused = focus_.Current()) AppendFocusRing(*focused, out);
        overlay_.Append(out, size);
    });
}

void DesktopControls::AppendFocusRing(const engine::ui::Button& button, engine::render::UiDrawList& out) const {
    const auto* rect = button.object().GetComponent<engine::ui::UiRect>();
    if (!rect) return;
    const engine::ui::Rect r = rect->screenRect();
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
    overlay_.Show();
    input_.SetHeldPause(true);
}

void DesktopControls::Resume() {
    overlay_.Hide();
    input_.SetHeldPause(false);
}

void DesktopControls::OnPointer(const engine::render::PointerEvent& e) {
    if (e.kind == engine::render::PointerEvent::Kind::Down && e.pointerId != engine::render::kKeyboardPointer) {
        keyboardInUse_ = false;
        if (FloatingJoystick* joystick = world_.FindObjectOfType<FloatingJoystick>()) joystick->SetBaseHidden(false);
    }
    if (!paused()) {
        toUi_(e);
        return;
    }
    if (const auto chosen = overlay_.HandlePointer(e, ui_.screenSize())) {
        if (*chosen == PauseOverlay::Choice::Resume) {
            Resume();
        } else if (actions_.quit) {
            actions_.quit();
        }
    }
}

void DesktopControls::OnKeyDown(Key key) {
    keyboardInUse_ = true;
    switch (key) {
        case Key::Escape:
            paused() ? Resume() : Pause();
            return;
        case Key::ToggleFullscreen:
            if (actions_.toggleFullscreen) actions_.toggleFullscreen();
            return;
        case Key::Confirm:
            Confirm();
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
                // No finger to show the joystick under: it would only cover the character.
                if (FloatingJoystick* joystick = world_.FindObjectOfType<FloatingJoystick>();
                    joystick && !joystick->IsPressed)
                    joystick->SetBaseHidden(true);
                stick_.KeyDown(key);
            } else {
                MoveFocus(key == Key::Down || key == Key::Right ? 1 : -1);
            }
            return;
    }
}

bool DesktopControls::ArrowsDriveTheStick() const {
    return !paused() && (stick_.fingerDown() || JoystickPoint(world_).has_value());
}

void DesktopControls::MoveFocus(int steps) {
    if (paused()) {
        overlay_.MoveFocus(steps);
    } else {
        focus_.Move(steps);
    }
}

void DesktopControls::OnKeyUp(Key key) { stick_.KeyUp(key); }

void DesktopControls::Confirm() {
    if (paused()) {
        if (overlay_.focused() == PauseOverlay::Choice::Resume) {
            Resume();
        } else if (actions_.quit) {
            actions_.quit();
        }
        return;
    }
    for (auto* dialog : world_.FindObjectsOfType<Nimbo::Analytics::TermsOfServiceDialog>()) {
        if (dialog->shown()) {
            dialog->Close();
            return;
        }
    }
    if (engine::ui::Button* button = focus_.Current()) button->Click();
}

}  // namespace app
