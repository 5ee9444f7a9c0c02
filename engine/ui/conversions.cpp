/*
 * Converts points between world, screen and rectangle space by casting a ray through the pixel
 * onto the rectangle's plane. A null camera means an overlay, where world x and y already are
 * screen pixels.
 */
#include "engine/ui/conversions.h"

#include "engine/core/placement.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_rect.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine::ui {

glm::vec2 WorldToScreenPoint(const UiCamera* camera, const glm::vec3& world) {
    if (!camera) return {world.x, world.y};
    return camera->WorldToScreenPoint(world);
}

bool ScreenPointToLocalPointInRectangle(const UiRect& rect, const glm::vec2& screen, const UiCamera* camera,
                                        glm::vec2& local) {
    // Overlay: the ray goes straight into the screen (+z) through the pixel.
    const Ray ray = camera ? camera->ScreenPointToRay(screen) : Ray{{screen.x, screen.y, -1.0e4f}, {0, 0, 1}};
    const Placement& p = rect.placement();
    const glm::vec3 normal = p.forward();
    const float facing = glm::dot(ray.direction, normal);
    // A ray nearly parallel to the plane has no usable hit, and the division below would blow up.
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(p.position() - ray.origin, normal) / facing;
    if (distance < 0.0f) return false;
    const glm::vec3 hit = ray.origin + ray.direction * distance;
    // The inverse transform also undoes the canvas scale: 100 pixels right of the pivot at scale 2
    // becomes 50 units.
    const glm::vec3 l = p.InverseTransformPoint(hit);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const UiRect& rect, const glm::vec2& screen, const UiCamera* camera) {
    glm::vec2 local;
    // The order matters: `local` is set only when the conversion succeeds.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine::ui
