#pragma once
// DesktopControls: how a desktop player's keyboard and the program's pause work on a world's
// user interface. It takes over the input's sinks (see ui_system.h for the pointer routing it
// keeps):
//
//   WASD / arrows   the keyboard stick (keyboard_stick.h): the same input as a finger on the
//                   joystick; letting go of the last key is a release (the player throws). While
//                   the scene has no active joystick and the stick holds no finger (the result
//                   screen, the start-up scene) they move the focus instead: Up / Left back,
//                   Down / Right on
//   Tab, Shift+Tab  move the keyboard focus on / back among the buttons of the topmost screen
//                   (button_focus.h), wrapping round
//   Return / Space  press the focused button, which is ringed while the keyboard is in use
//                   (from a key press until the next mouse or finger press); while the
//                   terms-of-service dialog shows, its focused button (OK, Decline or a link:
//                   OK first), or OK when the focus is elsewhere
//   game controller its left stick is one more finger on the joystick (controller_stick.h), its
//                   south button throws (where the joystick is not active it confirms, as
//                   Return), its d-pad moves as the arrows, Start pauses as Escape
//   1, 2            reach the user interface as the digit keys (the bots' development keys)
//   Escape          pauses: held pointers and keys are let go, game time stops and the pause
//                   overlay shows; Escape again (or its Resume) resumes, its Quit goes back to
//                   the home screen (Actions::home), or ends the program where there is no
//                   home screen to go back to (on the home screen itself). The
//                   on-screen pause button (pause_button.h, shown while the scene's joystick is
//                   active: in a match) does the same for mouse and touch
//   F11, Alt+Return toggle fullscreen
//   M               mutes or unmutes the sound (stored)
//   the pause key   (the player's choice, P by default) pauses and resumes as Escape does
//
// The settings screen (settings_screen_host.h), opened from the pause overlay's Settings, takes
// every pointer and key while it shows: Tab, Shift+Tab and the arrows move the focus among its
// buttons, Return / Space press the focused one, Escape closes it (back to the overlay) or, while
// it waits for a key to bind, cancels the wait; any other key then is the key chosen.
//
// While paused the game's user interface gets no input: pointers go to the overlay, the arrows
// and Tab move its focus and Return/Space press the focused button. Losing focus or being
// minimised pauses game time too (Input); in a match it also shows the overlay, so the player
// comes back to a paused game and resumes when ready; elsewhere returning resumes.

#include "button_focus.h"
#include "controller_stick.h"
#include "engine/core/handle.h"
#include "engine/render/input.h"
#include "engine/render/render_system.h"
#include "keyboard_stick.h"
#include "pause_button.h"
#include "pause_overlay.h"
#include "settings_screen_host.h"

#include <functional>

class FloatingJoystick;
namespace engine {
class World;
}
namespace engine::ui {
class Button;
class UiSystem;
}  // namespace engine::ui

namespace app {

class DesktopControls {
  public:
    struct Actions {
        std::function<void()> toggleFullscreen;
        std::function<void()> quit;  // ends the program
        // The overlay's Quit: back to the home screen, resumed; returns false where that is no
        // way out (on the home screen, or none in the build), and Quit then ends the program.
        std::function<bool()> home;
        // Seconds on a steady clock, for the keyboard stick's diagonal grace; unset: the
        // system's steady clock.
        std::function<double()> now;
        std::function<void()> toggleMute;  // M
    };

    // Takes over `input`'s sinks. `world` and `input` must outlive this object, and this object
    // the input's use (the sinks refer to it).
    DesktopControls(engine::World& world, engine::render::Input& input, Actions actions);
    DesktopControls(const DesktopControls&) = delete;
    DesktopControls& operator=(const DesktopControls&) = delete;

    // Once per frame, before the world ticks: ends the keyboard stick's diagonal grace when it
    // has run out.
    void Tick();

    // Draws the focus ring and the pause overlay on top of what `render` already draws.
    void AddOverlayDrawing(engine::render::RenderSystem& render);

    bool paused() const { return overlay_.shown(); }
    void Pause();
    void Resume();
    const PauseOverlay& overlay() const { return overlay_; }
    const KeyboardStick& stick() const { return stick_; }
    const ControllerStick& controllerStick() const { return controllerStick_; }

    // The game's button Return / Space press (while not paused).
    ButtonFocus& focus() { return focus_; }

    // The settings screen the pause overlay offers (none: not offered); it must outlive this
    // object's use.
    void SetSettingsScreen(SettingsScreenHost* settings) { settings_ = settings; }
    bool settingsShown() const { return settings_ && settings_->shown(); }

  private:
    void OnPointer(const engine::PointerInput& e);
    void OnKeyDown(engine::render::Key key);
    void OnKeyUp(engine::render::Key key);
    void OnSettingsKey(engine::render::Key key);
    bool CaptureKey(int scancode);
    void Choose(PauseOverlay::Choice choice);
    void OnStick(glm::vec2 stick);
    // Hides the joystick's base for a press by the keyboard or a controller (no finger to show
    // it under; it would cover the character).
    void HideJoystickBase();
    void Confirm();
    void QuitChosen();
    void MoveFocus(int steps);
    bool ArrowsDriveTheStick();
    // The scene's joystick when it is active (a match in play), else none. Looked up again
    // only when the scene changed.
    FloatingJoystick* ActiveJoystick();
    bool PauseButtonShown() { return !paused() && ActiveJoystick() != nullptr; }
    void AppendFocusRing(const engine::ui::Button& button, engine::render::UiDrawList& out) const;

    engine::World& world_;
    engine::ui::UiSystem& ui_;
    engine::render::Input& input_;
    Actions actions_;
    KeyboardStick stick_;
    ControllerStick controllerStick_;
    PauseOverlay overlay_;
    PauseButton pauseButton_;
    engine::Handle<FloatingJoystick> joystick_;
    int joystickScene_ = -2;  // the scene index ActiveJoystick last searched
    ButtonFocus focus_;
    bool keyboardInUse_ = false;
    SettingsScreenHost* settings_ = nullptr;
};

}  // namespace app
