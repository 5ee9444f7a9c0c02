#include "engine/render/mesh_part.h"

#include "engine/render/primitives.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

MeshPtr BuildPrimitive(PrimitiveKind kind, const glm::vec3& s) {
    switch (kind) {
        case PrimitiveKind::None:
            return nullptr;
        case PrimitiveKind::Box:
            return primitives::Box(s);
        case PrimitiveKind::Plane:
            return primitives::Plane({s.x, s.z});
        case PrimitiveKind::Sphere:
            return primitives::Sphere(s.x);
        case PrimitiveKind::Capsule:
            return primitives::Capsule(s.x, s.y);
        case PrimitiveKind::Cylinder:
            return primitives::Cylinder(s.x, s.y);
        case PrimitiveKind::Cone:
            return primitives::Cone(s.x, s.y);
        case PrimitiveKind::Ring:
            return primitives::Ring(s.x, s.z);
    }
    return nullptr;
}

MeshPtr BuildParts(std::span<const MeshPart> parts) {
    MeshPtr mesh;
    for (const MeshPart& part : parts) {
        MeshPtr piece = BuildPrimitive(part.primitive, part.size);
        if (!piece) continue;
        if (!mesh) mesh = std::make_shared<Mesh>("parts");
        const glm::mat4 transform = glm::translate(glm::mat4(1.0f), part.position) * glm::mat4_cast(part.rotation);
        mesh->Append(*piece, transform);
    }
    return mesh;
}

}  // namespace engine::render
