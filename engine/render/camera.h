#pragma once
// Camera: the main camera of a scene, a perspective view from its object's placement (looking
// along the object's forward, +Z, with its up, +Y). The first enabled camera on an active object
// is the main one; the render phase draws through it unless a camera source overrides it, and
// the user-interface layer converts between world and screen points with it.

#include "engine/core/component.h"
#include "engine/render/camera_view.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

class Camera : public Component {
  public:
    float verticalFovDegrees = 60.0f;                 // designer field
    float minHorizontalFovDegrees = 0.0f;             // designer field (see CameraView)
    float nearPlane = 0.1f;                           // designer field, metres
    float farPlane = 200.0f;                          // designer field, metres
    glm::vec4 clearColor{0.53f, 0.70f, 0.88f, 1.0f};  // designer field: the sky

    // The main camera of `world`: the first enabled one, or null.
    static Camera* Main(World& world);

    // The view from where the object stands now.
    CameraView View() const;
    // World point -> screen pixels (origin bottom-left) for a screen of `screenSize`; z is the
    // distance along the view direction (<= 0: behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
        return View().WorldToScreen(world, screenSize);
    }

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// The light of the lit pass: one directional light with an ambient term. The first enabled one
// lights the scene; without one the renderer keeps its default light.
class DirectionalLight : public Component {
  public:
    // ---- designer fields (defaults: the renderer's own light) ----
    glm::vec3 direction = LightSettings{}.direction;  // the way the light travels
    glm::vec3 color = LightSettings{}.color;
    glm::vec3 ambient = LightSettings{}.ambient;

    LightSettings settings() const { return {direction, color, ambient}; }

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine::render
