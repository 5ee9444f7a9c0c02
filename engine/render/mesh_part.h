#pragma once
// MeshPart: one procedural primitive placed in a mesh's local space. A list of parts builds a
// mesh with one sub-mesh per part, in list order, so designers can put a character's body,
// head and hook together in data and recolour each part on its own.

#include "engine/render/mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <string>
#include <vector>

namespace engine::render {

enum class PrimitiveKind { None, Box, Plane, Sphere, Capsule, Cylinder, Cone, Ring, TriangleRing };

struct MeshPart {
    PrimitiveKind primitive = PrimitiveKind::Box;
    // Metres: Box = (x, y, z); Plane = (x, -, z); Sphere = (radius, -, -);
    // Capsule, Cylinder, Cone = (radius, height, -); Ring = (inner radius, -, outer radius);
    // TriangleRing: a ring of three sides (a triangle's outline, its corner towards +Z), radii to
    // its corners.
    glm::vec3 size{1.0f};
    glm::vec3 position{0.0f};  // of the part's centre, in the mesh's space
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The joint of a rigid-part rig the part moves with (a body's "torso", "head", "armR", ...).
    // Empty: "root" when another part of the mesh names a joint, no rig when none does.
    std::string joint;
    // Sides around a round primitive's axis (Sphere, Capsule, Cylinder, Cone, Ring), with the
    // rings of a sphere or a capsule's caps in proportion; 0 for the primitive's own (16, a ring
    // 32). Fewer sides for small, many-times-drawn parts (a body's limbs) keep frames cheap.
    int segments = 0;
};

// The fewest and most sides a round part may have.
inline constexpr int kMinPartSegments = 3, kMaxPartSegments = 64;

// The joint of parts that name none, in a mesh where others do.
inline constexpr const char* kRootJoint = "root";

// One primitive centred on the origin (null for PrimitiveKind::None).
MeshPtr BuildPrimitive(PrimitiveKind kind, const glm::vec3& size, int segments = 0);
// One sub-mesh per part that is not None; null when no part builds anything. When any part names
// a joint, the mesh is rigged: joints in the order the parts first name them ("root" first when
// some part names none), each vertex with its part's joint. More than kMaxJoints joints is a
// designer error (the MeshFilter's check); the ones beyond it fall back to the first joint.
MeshPtr BuildParts(std::span<const MeshPart> parts);
// The joint names BuildParts gives a mesh of these parts (all of them, even beyond kMaxJoints).
std::vector<std::string> PartJoints(std::span<const MeshPart> parts);

}  // namespace engine::render
