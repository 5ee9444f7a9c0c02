#include "engine/render/input.h"

#include "engine/core/clock.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine::render {

glm::vec2 Input::FromWindow(float x, float y) const {
    const float sx = float(drawableSize_.x) / float(std::max(1, windowSize_.x));
    const float sy = float(drawableSize_.y) / float(std::max(1, windowSize_.y));
    return {x * sx, float(drawableSize_.y) - y * sy};
}

glm::vec2 Input::FromNormalised(float x, float y) const {
    return {x * float(drawableSize_.x), (1.0f - y) * float(drawableSize_.y)};
}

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
            if (down == mouseDown_) break;  // an up without a down (pressed outside the window)
            mouseDown_ = down;
            mouseLast_ = FromWindow(float(e.button.x), float(e.button.y));
            Emit(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, kMousePointer, mouseLast_);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseLast_ = FromWindow(float(e.motion.x), float(e.motion.y));
            Emit(PointerEvent::Kind::Drag, kMousePointer, mouseLast_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // touches made up from the mouse
            const bool down = e.type == SDL_FINGERDOWN;
            const int slot = FingerSlot(e.tfinger.fingerId, down);
            if (slot < 0) break;
            const glm::vec2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
            fingerLast_[std::size_t(slot)] = p;
            if (down) {
                Emit(PointerEvent::Kind::Down, slot, p);
            } else if (e.type == SDL_FINGERMOTION) {
                Emit(PointerEvent::Kind::Drag, slot, p);
            } else {
                fingerUsed_[std::size_t(slot)] = false;
                Emit(PointerEvent::Kind::Up, slot, p);
            }
            break;
        }
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Keycode k = e.key.keysym.sym;
            if (!sinks.keyDown) break;
            if (k == SDLK_1 || k == SDLK_KP_1) sinks.keyDown(Key::Digit1);
            if (k == SDLK_2 || k == SDLK_KP_2) sinks.keyDown(Key::Digit2);
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) sinks.keyDown(Key::Escape);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    ReleaseAll();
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

void Input::ReleaseAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        Emit(PointerEvent::Kind::Up, kMousePointer, mouseLast_);
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingerUsed_[std::size_t(i)]) continue;
        fingerUsed_[std::size_t(i)] = false;
        Emit(PointerEvent::Kind::Up, i, fingerLast_[std::size_t(i)]);
    }
}

bool Input::PumpEvents() {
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
