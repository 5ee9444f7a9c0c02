#pragma once
// Conversions between world, screen and rectangle-local points. `camera` is the camera the
// canvas is drawn through, or null for an overlay canvas (whose world space is screen pixels).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::ui {

class UiCamera;
class UiRect;

glm::vec2 WorldToScreenPoint(const UiCamera* camera, const glm::vec3& world);

// The point of `rect`'s plane under the screen point, in the rectangle's local space (pivot at
// the origin). False when the rectangle is seen edge-on or lies behind the camera.
bool ScreenPointToLocalPointInRectangle(const UiRect& rect, const glm::vec2& screen, const UiCamera* camera,
                                        glm::vec2& local);

// Whether the screen point lies inside the rectangle.
bool RectangleContainsScreenPoint(const UiRect& rect, const glm::vec2& screen, const UiCamera* camera);

}  // namespace engine::ui
