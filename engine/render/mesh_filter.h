#pragma once
// MeshFilter: holds the static mesh of its scene object; a MeshRenderer on the same object draws
// it. Designers either give a mesh in code or pick a procedural primitive, built on creation.

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine::render {

enum class PrimitiveKind { None, Box, Plane, Sphere, Capsule, Cylinder, Cone, Ring };

class MeshFilter : public Component {
  public:
    // The mesh drawn by the sibling MeshRenderer (shared: several filters may hold one mesh).
    MeshPtr sharedMesh;

    // Designer fields: when `sharedMesh` is empty on creation and `primitive` is not None, the
    // primitive is built with `primitiveSize` (metres): Box = (x, y, z); Plane = (x, -, z);
    // Sphere = (radius, -, -); Capsule, Cylinder, Cone = (radius, height, -);
    // Ring = (inner radius, -, outer radius).
    PrimitiveKind primitive = PrimitiveKind::None;
    glm::vec3 primitiveSize{1.0f};

    static MeshPtr BuildPrimitive(PrimitiveKind kind, const glm::vec3& size);

  protected:
    void OnCreated() override;
};

}  // namespace engine::render
