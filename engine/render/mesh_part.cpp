/*
 * Turns designer data into meshes: one primitive by kind, or a list of parts joined into a single
 * mesh. The joint names are collected over the whole list first, then each part is built, placed
 * and appended while its vertices are given an index into those names. The rig is attached at the
 * end, because appending clears it.
 */
#include "engine/render/mesh_part.h"

#include "engine/render/primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine::render {

MeshPtr BuildPrimitive(PrimitiveKind kind, const glm::vec3& s, int segments) {
    const bool own = segments <= 0;
    const int sides = own ? 16 : segments;
    // Keeps about five rings to eight sides: 8 sides give 44 / 8 = 5 rings, and 3 sides give 2,
    // raised to 3.
    const int sphereRings = std::max(3, (sides * 5 + 4) / 8);  // 10 for the 16 sides of the default
    const int capRings = std::max(2, (sides + 2) / 4);         // 4 for 16
    switch (kind) {
        case PrimitiveKind::None:
            return nullptr;
        case PrimitiveKind::Box:
            return primitives::Box(s);
        case PrimitiveKind::Plane:
            return primitives::Plane({s.x, s.z});
        case PrimitiveKind::Sphere:
            return primitives::Sphere(s.x, sides, sphereRings);
        case PrimitiveKind::Capsule:
            return primitives::Capsule(s.x, s.y, sides, capRings);
        case PrimitiveKind::Cylinder:
            return primitives::Cylinder(s.x, s.y, sides);
        case PrimitiveKind::Cone:
            return primitives::Cone(s.x, s.y, sides);
        case PrimitiveKind::Ring:
            return own ? primitives::Ring(s.x, s.z) : primitives::Ring(s.x, s.z, sides);
        case PrimitiveKind::TriangleRing:
            return primitives::Ring(s.x, s.z, 3);
    }
    return nullptr;
}

std::vector<std::string> PartJoints(std::span<const MeshPart> parts) {
    std::vector<std::string> names;
    const bool rigged = std::any_of(parts.begin(), parts.end(), [](const MeshPart& p) { return !p.joint.empty(); });
    if (!rigged) return names;
    for (const MeshPart& part : parts) {
        // The choice yields a temporary string in both cases, and the reference keeps it alive for
        // this pass of the loop.
        const std::string& name = part.joint.empty() ? std::string(kRootJoint) : part.joint;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

MeshPtr BuildParts(std::span<const MeshPart> parts) {
    MeshPtr mesh;
    const std::vector<std::string> joints = PartJoints(parts);
    std::vector<std::uint8_t> perVertex;
    for (const MeshPart& part : parts) {
        MeshPtr piece = BuildPrimitive(part.primitive, part.size, part.segments);
        // A part that builds nothing gets no sub-mesh, so sub-mesh numbers run behind list
        // positions after it. Its joint name still counts.
        if (!piece) continue;
        if (!mesh) mesh = std::make_shared<Mesh>("parts");
        // Rotation applies first, so a part turns about its own centre and is then moved into
        // place.
        const glm::mat4 transform = glm::translate(glm::mat4(1.0f), part.position) * glm::mat4_cast(part.rotation);
        mesh->Append(*piece, transform);
        if (joints.empty()) continue;
        const std::string& name = part.joint.empty() ? std::string(kRootJoint) : part.joint;
        const auto at = std::find(joints.begin(), joints.end(), name) - joints.begin();
        // Resizing fills only the vertices just appended, leaving earlier parts' joints alone.
        // With eight joints allowed, a ninth name has index 8 and becomes 0.
        perVertex.resize(std::size_t(mesh->vertexCount()), at < kMaxJoints ? std::uint8_t(at) : std::uint8_t(0));
    }
    if (mesh && !joints.empty()) {
        std::vector<std::string> kept(
            joints.begin(), joints.begin() + std::min<std::ptrdiff_t>(kMaxJoints, std::ptrdiff_t(joints.size())));
        mesh->SetJoints(std::move(kept), std::move(perVertex));
    }
    return mesh;
}

}  // namespace engine::render
