#pragma once
// MeshPart: one procedural primitive placed in a mesh's local space. A list of parts builds a
// mesh with one sub-mesh per part, in list order, so designers can put a character's body,
// head and hook together in data and recolour each part on its own.

#include "engine/render/mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <span>

namespace engine::render {

enum class PrimitiveKind { None, Box, Plane, Sphere, Capsule, Cylinder, Cone, Ring };

struct MeshPart {
    PrimitiveKind primitive = PrimitiveKind::Box;
    // Metres: Box = (x, y, z); Plane = (x, -, z); Sphere = (radius, -, -);
    // Capsule, Cylinder, Cone = (radius, height, -); Ring = (inner radius, -, outer radius).
    glm::vec3 size{1.0f};
    glm::vec3 position{0.0f};  // of the part's centre, in the mesh's space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// One primitive centred on the origin (null for PrimitiveKind::None).
MeshPtr BuildPrimitive(PrimitiveKind kind, const glm::vec3& size);
// One sub-mesh per part that is not None; null when no part builds anything.
MeshPtr BuildParts(std::span<const MeshPart> parts);

}  // namespace engine::render
