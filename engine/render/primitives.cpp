/*
 * Generates the procedural shapes, centred on the origin, as meshes with normals and one sub-mesh.
 * Box, plane and ring place their vertices directly through the builder, while sphere, capsule,
 * cylinder and cone only describe a profile that Lathe turns around the Y axis. Triangles wind
 * counter-clockwise seen from the side they face. The closed solids are marked convex after they
 * are finished, since setting positions and indices clears the mark.
 */
#include "engine/render/primitives.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render::primitives {

namespace {

// Collects vertices and triangles for one mesh. Positions and normals grow together, so they stay
// the same length.
struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n) {
        positions.push_back(p);
        normals.push_back(n);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // A quad p0..p3 in order around its edge; wound so that it faces `outward`.
    void Quad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, const glm::vec3& outward) {
        // Swapping two opposite corners reverses the winding but keeps the order around the edge,
        // so callers need not care which way they list the corners.
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), outward) < 0.0f) std::swap(p1, p3);
        const auto a = Vertex(p0, outward), b = Vertex(p1, outward), c = Vertex(p2, outward), d = Vertex(p3, outward);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Positions must go in before the normals and indices, which are checked against them. The
    // vectors are moved out, so a builder is finished once.
    MeshPtr Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(0, std::move(indices));
        return mesh;
    }
};

}  // namespace

MeshPtr Box(const glm::vec3& size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // Taking the axes in cyclic order makes the corners wind towards the positive side.
            // For the negative side Quad turns them round.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float su, float sv) {
                glm::vec3 p(0.0f);
                p[axis] = sign * h[axis];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                return p;
            };
            b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n);
        }
    }
    auto m = b.Finish("Box");
    m->MarkConvex();
    return m;
}

// The y of the size runs along Z. A grid of n by n cells shares its vertices, (n + 1) squared of
// them.
MeshPtr Plane(const glm::vec2& size, int subdivisions) {
    Builder b;
    const int n = std::max(1, subdivisions);
    const glm::vec3 up(0, 1, 0);
    const std::uint32_t first = 0;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            b.Vertex({(float(x) / n - 0.5f) * size.x, 0.0f, (float(z) / n - 0.5f) * size.y}, up);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            // With one cell, i = 0, right = 1, below = 2 and diag = 3, giving triangles 0 2 3 and
            // 0 3 1.
            const std::uint32_t i = first + std::uint32_t(z * (n + 1) + x);
            const std::uint32_t right = i + 1, below = i + std::uint32_t(n + 1), diag = below + 1;
            // (x, z) -> (x, z+1) -> (x+1, z+1) turns counter-clockwise seen from +Y.
            b.Triangle(i, below, diag);
            b.Triangle(i, diag, right);
        }
    }
    return b.Finish("Plane");
}

// Each profile point is (radius, height) and becomes one ring of vertices. The points must run
// from bottom to top for the surface to face outwards.
MeshPtr Lathe(std::span<const glm::vec2> profile, int segments) {
    Builder b;
    const int seg = std::max(3, segments);
    const int rings = static_cast<int>(profile.size());
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j <= seg; ++j) {
            // The remainder puts the extra last column at exactly the angle of the first, so the
            // seam closes without a rounding gap.
            const float t = glm::two_pi<float>() * float(j % seg) / float(seg);
            const glm::vec3 p(profile[std::size_t(i)].x * std::sin(t), profile[std::size_t(i)].y,
                              profile[std::size_t(i)].x * std::cos(t));
            glm::vec3 n(std::sin(t), 0.0f, std::cos(t));
            b.Vertex(p, n);
        }
    }
    for (int i = 0; i + 1 < rings; ++i) {
        for (int j = 0; j < seg; ++j) {
            const auto a = std::uint32_t(i * (seg + 1) + j), bb = a + 1;
            const auto d = std::uint32_t((i + 1) * (seg + 1) + j), c = d + 1;
            // On the axis a ring shrinks to a point and one triangle of each quad has no area, so
            // it is left out. The test is for exact zero, so profiles must write 0 there. A
            // cylinder of 16 sides gets 16 + 32 + 16 = 64 triangles.
            const bool bottomClosed = profile[std::size_t(i)].x == 0.0f;
            const bool topClosed = profile[std::size_t(i + 1)].x == 0.0f;
            if (!bottomClosed) b.Triangle(a, bb, c);
            if (!topClosed) b.Triangle(a, c, d);
        }
    }
    // Normals from the profile's slope, so smooth-shaded tools see sensible values.
    for (int i = 0; i < rings; ++i) {
        // The end points have one neighbour, so they stand in for the missing one themselves.
        const glm::vec2 prev = profile[std::size_t(std::max(0, i - 1))];
        const glm::vec2 next = profile[std::size_t(std::min(rings - 1, i + 1))];
        const glm::vec2 tangent = next - prev;
        // A wall going straight up, (0, 1), gives (1, 0), away from the axis; a bottom disc, (1,
        // 0), gives (0, -1), downwards.
        glm::vec2 outward(tangent.y, -tangent.x);  // (dr, dy) turned clockwise
        // Neighbours that coincide have no slope and could not be normalised.
        if (glm::length(outward) < 1e-6f) outward = {1.0f, 0.0f};
        outward = glm::normalize(outward);
        for (int j = 0; j <= seg; ++j) {
            glm::vec3& n = b.normals[std::size_t(i * (seg + 1) + j)];
            // Until here n holds the flat direction out from the axis, which the slope now scales
            // and tilts.
            n = glm::normalize(glm::vec3(n.x * outward.x, outward.y, n.z * outward.x));
        }
    }
    return b.Finish("Lathe");
}

MeshPtr Sphere(float radius, int segments, int rings) {
    std::vector<glm::vec2> profile;
    const int n = std::max(2, rings);
    for (int i = 0; i <= n; ++i) {
        const float a = glm::pi<float>() * float(i) / float(n);  // 0 at the bottom pole
        // The poles are written as 0 because the sine of a rounded pi is not exactly zero, and
        // Lathe would not see them as closed.
        profile.push_back({i == 0 || i == n ? 0.0f : radius * std::sin(a), -radius * std::cos(a)});
    }
    auto m = Lathe(profile, segments);
    m->SetName("Sphere");
    m->MarkConvex();
    return m;
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
    std::vector<glm::vec2> profile;
    const int n = std::max(1, capRings);
    // The height includes both caps: radius 0.5 and height 2 leave 0.5 each way for the wall. A
    // height below the diameter gives a sphere of the full radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    for (int i = 0; i <= n; ++i) {
        const float a = glm::half_pi<float>() * float(i) / float(n);
        profile.push_back({i == 0 ? 0.0f : radius * std::sin(a), -half - radius * std::cos(a)});
    }
    // The upper cap starts with its own equator ring, and the band between the two equators forms
    // the straight wall.
    for (int i = 0; i <= n; ++i) {
        const float a = glm::half_pi<float>() * float(i) / float(n);
        profile.push_back({i == n ? 0.0f : radius * std::cos(a), half + radius * std::sin(a)});
    }
    auto m = Lathe(profile, segments);
    m->SetName("Capsule");
    m->MarkConvex();
    return m;
}

MeshPtr Cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // The axis points at both ends close the discs. Disc and wall share the rim vertices, so
    // normals there slant between the two.
    const glm::vec2 profile[] = {{0.0f, -h}, {radius, -h}, {radius, h}, {0.0f, h}};
    auto m = Lathe(profile, segments);
    m->SetName("Cylinder");
    m->MarkConvex();
    return m;
}

MeshPtr Cone(float radius, float height, int segments) {
    const float h = height * 0.5f;
    const glm::vec2 profile[] = {{0.0f, -h}, {radius, -h}, {0.0f, h}};
    auto m = Lathe(profile, segments);
    m->SetName("Cone");
    m->MarkConvex();
    return m;
}

// A flat band facing +Y with its first corner towards +Z. Segments share no vertices, so 32 of
// them use 128.
MeshPtr Ring(float innerRadius, float outerRadius, int segments) {
    Builder b;
    const int seg = std::max(3, segments);
    const glm::vec3 up(0, 1, 0);
    for (int j = 0; j < seg; ++j) {
        const float t0 = glm::two_pi<float>() * float(j) / float(seg);
        const float t1 = glm::two_pi<float>() * float(j + 1) / float(seg);
        const glm::vec3 d0(std::sin(t0), 0, std::cos(t0)), d1(std::sin(t1), 0, std::cos(t1));
        b.Quad(d0 * innerRadius, d0 * outerRadius, d1 * outerRadius, d1 * innerRadius, up);
    }
    return b.Finish("Ring");
}

}  // namespace engine::render::primitives
