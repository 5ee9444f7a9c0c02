#pragma once
// UiCamera: what the user interface needs of a camera that draws a canvas ("camera space"
// canvases) and converts between world and screen points. The renderer's camera supplies an
// adapter; the user interface itself knows no camera type.
//
// Screen space everywhere in engine/ui: pixels, origin at the bottom-left corner of the window,
// x to the right, y up. Platform input with y down is flipped before it is posted.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Placement;
}

namespace engine::ui {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class UiCamera {
  public:
    virtual ~UiCamera() = default;
    virtual glm::vec2 WorldToScreenPoint(const glm::vec3& world) const = 0;
    virtual Ray ScreenPointToRay(const glm::vec2& screen) const = 0;
    // Puts a camera-space canvas's root placement in the world so that its rectangle covers the
    // screen: `canvasSize` is the canvas's size in canvas units (the screen size divided by the
    // scale factor).
    virtual void PlaceCanvas(Placement& canvas, const glm::vec2& screenSize, float scaleFactor) const = 0;
};

}  // namespace engine::ui
