/*
 * Translates SDL events into calls on the sinks and into a pause state. PumpEvents feeds each
 * queued event to Handle, which deals with pointers and window changes itself and passes keys to
 * HandleKey and controllers to HandleController. The records of what is held (mouse, finger slots,
 * direction slots) tie presses to releases: ReleaseAll can end a press early, and the real release
 * that follows is then ignored. ApplyPause carries the pause state over to the clock, so pump
 * events before it for a focus change to count in the same frame.
 */
#include "engine/render/input.h"

#include "engine/core/clock.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>

namespace engine::render {

// Scales by drawable over window size and flips y. With an 800x600 window and a 1600x1200
// drawable, (100, 50) becomes (200, 1100). The max keeps a window size of zero from dividing by
// zero.
glm::vec2 Input::FromWindow(float x, float y) const {
    const float sx = float(drawableSize_.x) / float(std::max(1, windowSize_.x));
    const float sy = float(drawableSize_.y) / float(std::max(1, windowSize_.y));
    return {x * sx, float(drawableSize_.y) - y * sy};
}

// Touch positions are fractions of the window, so the window size is not needed: (0.25, 0.25) on a
// 1000x800 drawable gives (250, 600).
glm::vec2 Input::FromNormalised(float x, float y) const {
    return {x * float(drawableSize_.x), (1.0f - y) * float(drawableSize_.y)};
}

// The slot index is the pointer id the sinks see, so it has to stay the same from down to up.
// Known fingers are looked for first, so a second down with the same id reuses its slot; a new
// finger takes the lowest free one.
int Input::FingerSlot(std::int64_t fingerId, bool allocate) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingerUsed_[std::size_t(i)] && fingers_[std::size_t(i)] == fingerId) return i;
    if (!allocate) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingerUsed_[std::size_t(i)]) {
            fingerUsed_[std::size_t(i)] = true;
            fingers_[std::size_t(i)] = fingerId;
            return i;
        }
    }
    return -1;  // more fingers than we track: ignored
}

int Input::fingersDown() const {
    int n = 0;
    for (bool used : fingerUsed_) n += used ? 1 : 0;
    return n;
}

bool Input::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Also drops the real button-up that arrives after ReleaseAll has already sent one.
            if (down == mouseDown_) break;  // an up without a down (pressed outside the window)
            mouseDown_ = down;
            mouseLast_ = FromWindow(float(e.button.x), float(e.button.y));
            Emit(down ? PointerPhase::Down : PointerPhase::Up, kMousePointer, mouseLast_);
            break;
        }
        case SDL_MOUSEMOTION:
            // Motion counts only during a drag; hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseLast_ = FromWindow(float(e.motion.x), float(e.motion.y));
            Emit(PointerPhase::Move, kMousePointer, mouseLast_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // touches made up from the mouse
            const bool down = e.type == SDL_FINGERDOWN;
            // Only a down may claim a slot. Motion or up from an untracked finger gets -1 and is
            // dropped.
            const int slot = FingerSlot(e.tfinger.fingerId, down);
            if (slot < 0) break;
            const glm::vec2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
            fingerLast_[std::size_t(slot)] = p;
            if (down) {
                Emit(PointerPhase::Down, slot, p);
            } else if (e.type == SDL_FINGERMOTION) {
                Emit(PointerPhase::Move, slot, p);
            } else {
                // Freed before the up is sent, so a sink that calls fingersDown() no longer counts
                // this finger.
                fingerUsed_[std::size_t(slot)] = false;
                Emit(PointerPhase::Up, slot, p);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Set before the releases, so sinks called from ReleaseAll already see
                    // paused() as true; focusLost comes after the ups.
                    focused_ = false;
                    ReleaseAll();
                    SetStick({0.0f, 0.0f});
                    if (sinks.focusLost) sinks.focusLost();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    ReleaseAll();
                    if (sinks.focusLost) sinks.focusLost();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleController(e);
            break;
        // Phones: the system sends the app to the background and back.
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimised_ = false;
            break;
        default:
            break;
    }
    return false;
}

namespace {

// The arrows, by position or by the key's meaning, after the bound keys.
struct ArrowKey {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Key key;
};
// Slot 4 + i is row i. The order here is up, left, down, right, unlike the bound slots, so slot 5
// is Left while slot 1 is Down; use DirectionOfSlot instead of slot arithmetic.
constexpr std::array<ArrowKey, 4> kArrowKeys{{
    {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
    {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
    {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
}};
// The bound direction slots, in KeyBindings order.
constexpr std::array<Key, 4> kBoundDirections{Key::Up, Key::Down, Key::Left, Key::Right};

}  // namespace

Key Input::DirectionOfSlot(int slot) {
    return slot < 4 ? kBoundDirections[std::size_t(slot)] : kArrowKeys[std::size_t(slot - 4)].key;
}

void Input::SetKeyBindings(const KeyBindings& bindings) {
    ReleaseDirectionKeys();  // a held key's up would come under its new meaning
    bindings_ = bindings;
}

std::optional<int> Input::DirectionSlot(const SDL_Keysym& key) const {
    for (std::size_t i = 0; i < kBoundDirections.size(); ++i)
        if (key.scancode == bindings_.directions[i]) return int(i);
    // Checked before the arrows: an arrow bound to pause must reach HandleKey as pause and not
    // steer.
    if (key.scancode == bindings_.pause) return std::nullopt;
    for (std::size_t i = 0; i < kArrowKeys.size(); ++i) {
        const ArrowKey& a = kArrowKeys[i];
        // An arrow bound to some direction is found by the first loop, so its default meaning is
        // switched off here, also for another key that yields the same keycode.
        const bool bound = std::find(bindings_.directions.begin(), bindings_.directions.end(), int(a.scancode)) !=
                           bindings_.directions.end();
        if (!bound && (key.scancode == a.scancode || key.sym == a.keycode)) return int(4 + i);
    }
    return std::nullopt;
}

// With W and the up arrow: W down sends keyDown(Up), arrow down sends nothing, W up sends nothing
// because slot 4 is still held, and arrow up sends keyUp(Up).
void Input::SetDirectionKey(int slot, bool down) {
    bool& held = directionKeysHeld_[std::size_t(slot)];
    if (held == down) return;  // repeat, or an up whose down came before the window had focus
    held = down;
    const Key key = DirectionOfSlot(slot);
    // The direction changes only with the first of its keys down and the last one up.
    for (int i = 0; i < int(directionKeysHeld_.size()); ++i)
        if (i != slot && DirectionOfSlot(i) == key && directionKeysHeld_[std::size_t(i)]) return;
    const auto& sink = down ? sinks.keyDown : sinks.keyUp;
    if (sink) sink(key);
}

// Going through SetDirectionKey gives one up per direction even when both of its keys are held:
// the first is cleared silently, the second sends it.
void Input::ReleaseDirectionKeys() {
    for (int i = 0; i < int(directionKeysHeld_.size()); ++i)
        if (directionKeysHeld_[std::size_t(i)]) SetDirectionKey(i, false);
}

void Input::HandleKey(const SDL_KeyboardEvent& e, bool down) {
    // A key being chosen for an action is that and nothing else.
    if (down && !e.repeat && sinks.keyCapture && sinks.keyCapture(int(e.keysym.scancode))) return;
    // Comes before the repeat check so that ups get through; SetDirectionKey filters repeats
    // itself.
    if (const std::optional<int> slot = DirectionSlot(e.keysym)) {
        SetDirectionKey(*slot, down);
        return;
    }
    // The keys below act on the press alone and never send keyUp.
    if (!down || e.repeat || !sinks.keyDown) return;
    // Returns before the fixed keys, so pause bound to M does not also toggle mute.
    if (int(e.keysym.scancode) == bindings_.pause) {
        sinks.keyDown(Key::Pause);
        return;
    }
    // The fixed keys go by keycode, which follows the keyboard layout, while bindings go by
    // position.
    const SDL_Keycode k = e.keysym.sym;
    if (k == SDLK_1 || k == SDLK_KP_1) sinks.keyDown(Key::Digit1);
    if (k == SDLK_2 || k == SDLK_KP_2) sinks.keyDown(Key::Digit2);
    if (k == SDLK_m) sinks.keyDown(Key::ToggleMute);
    if (k == SDLK_c) sinks.keyDown(Key::SaveClip);
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) sinks.keyDown(Key::Escape);
    if (k == SDLK_TAB) sinks.keyDown((e.keysym.mod & KMOD_SHIFT) != 0 ? Key::FocusPrevious : Key::FocusNext);
    if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.keysym.mod & KMOD_ALT) != 0)) {
        sinks.keyDown(Key::ToggleFullscreen);
        // Without this return Alt+Enter would also send Confirm.
        return;
    }
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) sinks.keyDown(Key::Confirm);
}

Input::~Input() {
    for (SDL_GameController* c : controllers_)
        if (c) SDL_GameControllerClose(c);
}

// The sink hears changes only, so centring an already centred stick is silent.
void Input::SetStick(glm::vec2 stick) {
    if (stick == stick_) return;
    stick_ = stick;
    if (sinks.stick) sinks.stick(stick);
}

void Input::HandleController(const SDL_Event& e) {
    // The controller an event names by its instance id, or none when it is not one we opened.
    const auto slotOf = [this](SDL_JoystickID id) -> SDL_GameController** {
        for (SDL_GameController*& c : controllers_)
            if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return &c;
        return nullptr;
    };
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:  // `which` is a device index here
            for (SDL_GameController*& c : controllers_)
                if (!c) {
                    // A failed open returns null and leaves the place free. When every place is
                    // taken, the new controller is not opened.
                    c = SDL_GameControllerOpen(e.cdevice.which);
                    break;
                }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController** c = slotOf(e.cdevice.which)) {
                SDL_GameControllerClose(*c);
                *c = nullptr;
                SetStick({0.0f, 0.0f});
            }
            return;
        // Only controllers we opened send these (tests send them without one).
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's axis runs from -32768 to 32767, so full negative would give about -1.00003
            // without the clamp.
            const float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
            // Each event carries one axis; the other keeps its last value from stick_.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) SetStick({v, stick_.y});
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) SetStick({stick_.x, -v});  // SDL: down is +
            return;
        }
        default:
            break;
    }
    // Only button events get this far, since Handle forwards five event types and the other three
    // have returned.
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    std::optional<Key> key;
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::Up;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::Down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = Key::Left;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = Key::Right;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            key = Key::Escape;
            break;
        case SDL_CONTROLLER_BUTTON_A:  // the south button, whatever the maker prints on it
            key = Key::Throw;
            break;
        default:
            return;
    }
    if (down && sinks.keyDown) sinks.keyDown(*key);
    // Only directions have an up; letting go of Start or the south button sends nothing.
    if (!down && IsDirection(*key) && sinks.keyUp) sinks.keyUp(*key);
}

// Sends the ups at the last known positions. Each held flag is cleared before its up goes out, so
// a second call finds nothing to release.
void Input::ReleaseAll() {
    ReleaseDirectionKeys();
    if (mouseDown_) {
        mouseDown_ = false;
        Emit(PointerPhase::Up, kMousePointer, mouseLast_);
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingerUsed_[std::size_t(i)]) continue;
        fingerUsed_[std::size_t(i)] = false;
        Emit(PointerPhase::Up, i, fingerLast_[std::size_t(i)]);
    }
}

bool Input::PumpEvents() {
    // In the loop Handle stands left of the ||, so events after a quit are still handled and not
    // short-circuited away.
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) quit = Handle(e) || quit;
    return quit;
}

void Input::ApplyPause(Clock& clock) {
    if (paused() && !pauseApplied_) {
        savedTimeScale_ = clock.timeScale;
        clock.timeScale = 0.0f;
        pauseApplied_ = true;
    } else if (!paused() && pauseApplied_) {
        clock.timeScale = savedTimeScale_;
        pauseApplied_ = false;
    }
}

}  // namespace engine::render
