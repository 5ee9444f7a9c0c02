#pragma once
// Procedural meshes, built in code so that the arena, the characters (body, head, hook, crown)
// and the effects need no model file. Each is centred on the origin of its local space with Y up,
// wound counter-clockwise seen from outside, with normals, and is one sub-mesh; combine them
// with Mesh::Append to get several sub-meshes. No colour streams: paint them afterwards
// (Mesh::PaintSubMeshes or the recolouring components); the renderer draws a mesh without
// colours in its renderer's colour.

#include "engine/render/mesh.h"

#include <glm/vec2.hpp>

namespace engine::render::primitives {

MeshPtr Box(const glm::vec3& size);
MeshPtr Plane(const glm::vec2& size, int subdivisions = 1);  // in XZ, facing +Y
MeshPtr Sphere(float radius, int segments = 16, int rings = 10);
// Along Y; `height` is the total height including both caps (at least 2 * radius).
MeshPtr Capsule(float radius, float height, int segments = 16, int capRings = 4);
MeshPtr Cylinder(float radius, float height, int segments = 16);        // along Y, capped
MeshPtr Cone(float radius, float height, int segments = 16);            // base at -h/2, apex at +h/2
MeshPtr Ring(float innerRadius, float outerRadius, int segments = 32);  // flat annulus in XZ, facing +Y

// Surface of revolution about Y: `profile` holds (radius, y) from bottom to top; a radius of 0
// closes the surface at that end.
MeshPtr Lathe(std::span<const glm::vec2> profile, int segments);

}  // namespace engine::render::primitives
