#pragma once
// CameraView: what the main camera sees, as the renderer needs it. The camera looks along the
// +Z axis of its rotation with +Y up (the engine's forward), perspective projection.
// Screen points are drawable pixels with the origin at the bottom-left corner.
//
// Handedness: the view is left-handed. The camera's own +X (rotation * +X) is the screen's
// right, its +Y the screen's up, so a camera looking along world +Z shows world +X on the right.
// That is the game's convention (a heading of 90 degrees faces +X, and a stick pushed right walks
// to the screen's right for a camera behind the player). View() therefore contains a mirror
// (determinant -1): a triangle wound counter-clockwise seen from outside in the world (the
// engine's meshes, see primitives.h) turns clockwise on the screen, and the renderer's front
// faces are the clockwise ones (kFrontFaceIsClockwise). Everything that maps between world and
// screen points goes through View() and Projection(), so they all agree.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

struct CameraView {
    glm::vec3 position{0.0f, 10.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float verticalFovDegrees = 60.0f;
    // When above 0, a screen narrower than this horizontal angle widens the vertical angle so
    // that it is kept (a portrait phone sees as far to the sides as a landscape window).
    float minHorizontalFovDegrees = 0.0f;
    float nearPlane = 0.1f;
    float farPlane = 200.0f;
    glm::vec4 clearColor{0.53f, 0.70f, 0.88f, 1.0f};

    // World -> view space (GL's: x right, y up, looking along -z), mirrored as described above.
    glm::mat4 View() const;
    // The vertical angle used on a screen of this aspect (width / height), in degrees.
    float VerticalFovFor(float aspect) const;
    glm::mat4 Projection(float aspect) const;
    // World point -> screen point (x, y in pixels, z = distance along the view direction;
    // z <= 0 means behind the camera).
    glm::vec3 WorldToScreen(const glm::vec3& world, const glm::vec2& screenSize) const;
    // The same through `viewProjection` = Projection(width / height) * View(), made once for many
    // points of one view (the same results, without building both matrices for every point).
    static glm::vec3 WorldToScreen(const glm::mat4& viewProjection, const glm::vec3& world,
                                   const glm::vec2& screenSize);

    // A camera at `eye` looking at `target`.
    static CameraView LookAt(const glm::vec3& eye, const glm::vec3& target, float verticalFovDegrees = 60.0f);
};

// Screen winding of the front faces of the engine's meshes through View() (see above).
inline constexpr bool kFrontFaceIsClockwise = true;

// The single directional light and the ambient term of the lit pass.
struct LightSettings {
    glm::vec3 direction{-0.4f, -1.0f, 0.3f};  // the way the light travels (normalised on use)
    glm::vec3 color{0.85f, 0.85f, 0.8f};
    glm::vec3 ambient{0.38f, 0.40f, 0.45f};
};

}  // namespace engine::render
