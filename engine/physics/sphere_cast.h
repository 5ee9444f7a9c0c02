#pragma once
// Exact sphere casts against our collider shapes (implementation detail of engine/physics).
//
// A sphere of radius r moves from `origin` along the unit vector `dir` for `length` units. The
// result is the first contact: `t` is the distance travelled (0..length), `normal` the unit
// surface normal at the contact pointing at the sphere, `point` the contact on the surface.
// A sphere that overlaps the shape where it starts touches it at t = 0, unless it is moving
// away from it (then there is no contact), as the library's own sweeps do.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace engine::cast {

struct Contact {
    float t = 0.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

struct Ray {
    glm::vec3 origin;
    glm::vec3 dir;  // unit length
    float length;
    float radius;  // of the moving sphere
};

std::optional<Contact> CastSphere(const Ray& ray, const glm::vec3& center, float radius);
// A capsule: the points within `radius` of the segment a-b.
std::optional<Contact> CastCapsule(const Ray& ray, const glm::vec3& a, const glm::vec3& b, float radius);
// A box of `halfExtents` around `center`, turned by `rotation`.
std::optional<Contact> CastBox(const Ray& ray, const glm::vec3& center, const glm::quat& rotation,
                               const glm::vec3& halfExtents);

}  // namespace engine::cast
