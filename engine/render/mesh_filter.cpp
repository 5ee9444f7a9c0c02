#include "engine/render/mesh_filter.h"

#include "engine/render/primitives.h"

namespace engine::render {

MeshPtr MeshFilter::BuildPrimitive(PrimitiveKind kind, const glm::vec3& s) {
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

void MeshFilter::OnCreated() {
    if (!sharedMesh) sharedMesh = BuildPrimitive(primitive, primitiveSize);
}

}  // namespace engine::render
