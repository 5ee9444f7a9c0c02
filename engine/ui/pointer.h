#pragma once
// Pointer events and the interface of components that receive them.
//
// Every finger is its own pointer, and so are the mouse and the keyboard's stick (ids as in
// engine/core/pointer.h). A pointer-down goes to the topmost enabled rectangle under the pointer (see
// ui_system.h); that pointer's drags and its pointer-up then go to the same handler, and only
// that pointer's. A handler that is disabled, or whose object is inactive, when an event comes
// receives nothing.

#include "engine/core/pointer.h"

#include <glm/vec2.hpp>

namespace engine::ui {

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left, y up
    glm::vec2 pressPosition{0.0f};  // where this pointer went down
    glm::vec2 delta{0.0f};          // movement since the pointer's previous event
};

// Implemented by components (alongside engine::Component) that take pointer events.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
};

}  // namespace engine::ui
