#pragma once
// A small scene for renderer tests and the benchmark: a floor, coloured capsules standing on it,
// a camera above looking down at the floor's centre.

#include "engine/core/world.h"
#include "engine/render/camera_view.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace render_fixture {

inline engine::render::MeshRenderer& AddPrimitive(engine::World& world, const char* name, engine::render::MeshPtr mesh,
                                                  glm::vec3 position, glm::vec4 color) {
    engine::SceneObject& o = world.CreateObject(name);
    o.placement().SetPosition(position);
    o.AddComponent<engine::render::MeshFilter>().sharedMesh = std::move(mesh);
    auto& r = o.AddComponent<engine::render::MeshRenderer>();
    r.color = color;
    return r;
}

inline const glm::vec4 kFloorColor{0.25f, 0.65f, 0.3f, 1.0f};
inline const glm::vec4 kCapsuleColor{0.9f, 0.15f, 0.1f, 1.0f};

}  // namespace render_fixture
