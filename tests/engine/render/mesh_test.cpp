// Procedural primitives and mesh parts: the shapes the arena, characters and effects are built
// from must be well-formed (indices in range, outward-facing triangles, the size asked for).
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_part.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_scene.h"
#include "engine/render/shared_meshes.h"
#include "test_world.h"

#include "case_name.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <functional>
#include <thread>

using namespace engine::render;

namespace {

struct ShapeCase {
    const char* name;
    std::function<MeshPtr()> build;
    glm::vec3 min, max;  // expected bounds
    bool flatUp;         // a flat shape facing +Y (else closed, faces point away from the centre)
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Primitive : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Primitive, IsOneWellFormedSubMeshOfTheRequestedSizeFacingOutward) {
    const ShapeCase& c = GetParam();
    MeshPtr m = c.build();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->subMeshCount(), 1);
    ASSERT_EQ(m->normals().size(), m->positions().size());
    const auto& idx = m->GetIndices(0);
    ASSERT_FALSE(idx.empty());
    ASSERT_EQ(idx.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : m->positions()) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << c.name << " axis " << a;
        EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << c.name << " axis " << a;
    }
    int inward = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        ASSERT_LT(idx[t + 2], m->positions().size());
        const glm::vec3 a = m->positions()[idx[t]], b = m->positions()[idx[t + 1]], d = m->positions()[idx[t + 2]];
        const glm::vec3 n = glm::cross(b - a, d - a);
        if (glm::length(n) < 1e-9f) continue;  // degenerate slivers at poles are harmless
        const glm::vec3 out = c.flatUp ? glm::vec3(0, 1, 0) : (a + b + d) / 3.0f;
        if (glm::dot(n, out) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitive,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      return primitives::Box({2, 1, 4});
                  },
                  {-1, -0.5f, -2},
                  {1, 0.5f, 2},
                  false},
        ShapeCase{"plane",
                  [] {
                      return primitives::Plane({10, 6}, 4);
                  },
                  {-5, 0, -3},
                  {5, 0, 3},
                  true},
        ShapeCase{"sphere", [] { return primitives::Sphere(0.5f); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false},
        ShapeCase{"capsule", [] { return primitives::Capsule(0.5f, 2); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, false},
        ShapeCase{"cylinder", [] { return primitives::Cylinder(1, 2); }, {-1, -1, -1}, {1, 1, 1}, false},
        ShapeCase{"cone", [] { return primitives::Cone(1, 2); }, {-1, -1, -1}, {1, 1, 1}, false},
        ShapeCase{"ring", [] { return primitives::Ring(1, 2); }, {-2, 0, -2}, {2, 0, 2}, true}),
    testing_support::CaseName());

TEST(MeshParts, EachPartIsASubMeshPlacedWhereItSays) {
    const std::vector<MeshPart> parts{
        {PrimitiveKind::Capsule, {0.4f, 1.6f, 0}, {0, 0.8f, 0}, {}},
        {PrimitiveKind::None, {}, {}, {}},  // builds nothing and takes no sub-mesh
        {PrimitiveKind::Sphere, {0.3f, 0, 0}, {0, 1.9f, 0}, {}},
    };
    MeshPtr m = BuildParts(parts);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->subMeshCount(), 2);
    float headLow = 1e9f;
    for (std::uint32_t i : m->GetIndices(1)) headLow = std::min(headLow, m->positions()[i].y);
    EXPECT_NEAR(headLow, 1.6f, 1e-4f);
    for (std::uint32_t i : m->GetIndices(0)) EXPECT_LT(i, m->GetIndices(1).front());  // no shared vertices
    EXPECT_FALSE(BuildParts(std::vector<MeshPart>{{PrimitiveKind::None, {}, {}, {}}}));

    // A copy is a new mesh with the same data and no upload yet.
    m->UploadMeshData();
    MeshPtr copy = m->Copy();
    EXPECT_NE(copy->id(), m->id());
    EXPECT_EQ(copy->positions(), m->positions());
    EXPECT_EQ(copy->uploadCount(), 0u);
}

TEST(MeshParts, PartsThatNameJointsRigTheMesh) {
    const std::vector<MeshPart> parts{
        {PrimitiveKind::Capsule, {0.4f, 1.0f, 0}, {0, 1.0f, 0}, {}, "torso"},
        {PrimitiveKind::Sphere, {0.3f, 0, 0}, {0, 1.8f, 0}, {}, "head"},
        {PrimitiveKind::Box, {0.4f, 0.1f, 0.1f}, {0, 1.8f, 0.25f}, {}, "head"},
        {PrimitiveKind::Capsule, {0.1f, 0.6f, 0}, {0.3f, 1.0f, 0}, {}},  // names none: "root"
    };
    MeshPtr m = BuildParts(parts);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->jointNames(), (std::vector<std::string>{"torso", "head", kRootJoint}));
    ASSERT_EQ(m->joints().size(), m->positions().size());
    const std::uint8_t expected[] = {0, 1, 1, 2};
    for (int s = 0; s < m->subMeshCount(); ++s)
        for (std::uint32_t i : m->GetIndices(s)) ASSERT_EQ(m->joints()[i], expected[s]) << "part " << s;
    // Joints keep a shared mesh apart, and a mesh whose parts name none is not rigged.
    std::vector<MeshPart> renamed = parts;
    renamed[0].joint = "chest";
    EXPECT_NE(SharedParts(parts), SharedParts(renamed));
    EXPECT_TRUE(BuildParts(std::vector<MeshPart>{{PrimitiveKind::Box, {1, 1, 1}, {}, {}}})->joints().empty());
    // Sides are the part's own: fewer of them build fewer triangles, 0 the primitive's own, and
    // a shared mesh with other sides is another mesh.
    std::vector<MeshPart> coarse = parts;
    for (MeshPart& p : coarse) p.segments = 8;
    const auto triangles = [](const MeshPtr& mesh) {
        std::size_t n = 0;
        for (int s = 0; s < mesh->subMeshCount(); ++s) n += mesh->GetIndices(s).size() / 3;
        return n;
    };
    EXPECT_LT(triangles(BuildParts(coarse)), triangles(m) / 2);
    std::vector<MeshPart> own = parts;
    for (MeshPart& p : own) p.segments = 0;
    EXPECT_EQ(triangles(BuildParts(own)), triangles(m));
    EXPECT_NE(SharedParts(parts), SharedParts(coarse));
    // Appending drops a rig (BuildParts rigs the whole once), as new positions do.
    m->SetPositions(std::vector<glm::vec3>(3));
    EXPECT_TRUE(m->joints().empty());
    EXPECT_TRUE(m->jointNames().empty());
}

TEST(SharedMeshes, OneMeshPerShapeAndThread) {
    const std::vector<MeshPart> body{{PrimitiveKind::Capsule, {0.4f, 1.6f, 0}, {0, 0.8f, 0}, {}}};
    std::vector<MeshPart> taller = body;
    taller[0].size.y = 1.8f;
    const MeshPtr sphere = SharedPrimitive(PrimitiveKind::Sphere, {0.5f, 0, 0});
    ASSERT_TRUE(sphere);
    EXPECT_EQ(SharedPrimitive(PrimitiveKind::Sphere, {0.5f, 0, 0}), sphere);
    EXPECT_NE(SharedPrimitive(PrimitiveKind::Sphere, {0.6f, 0, 0}), sphere);
    EXPECT_NE(SharedPrimitive(PrimitiveKind::Box, {0.5f, 0, 0}), sphere);
    EXPECT_FALSE(SharedPrimitive(PrimitiveKind::None, {1, 1, 1}));
    EXPECT_EQ(SharedParts(body), SharedParts(body));
    EXPECT_NE(SharedParts(body), SharedParts(taller));
    EXPECT_EQ(SharedParts(body)->positions(), BuildParts(body)->positions());

    // Another thread builds its own.
    MeshPtr elsewhere;
    std::thread([&] { elsewhere = SharedPrimitive(PrimitiveKind::Sphere, {0.5f, 0, 0}); }).join();
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(elsewhere, sphere);
}

// A character's hidden parts (its crown, its hook) are made ready as it starts, so that showing
// them in play builds nothing and grows no list.
TEST(PrepareDrawing, BuildsTheMeshesOfHiddenPartsAndCountsTheirRenderers) {
    testing_support::TestWorld tw;
    engine::SceneObject& root = tw.Create("character");
    engine::SceneObject& crown = tw.Create("crown", &root);
    crown.SetActive(false);
    auto& filter = crown.AddComponent<MeshFilter>();
    filter.primitive = PrimitiveKind::Cone;
    crown.AddComponent<MeshRenderer>();
    tw.Step();
    ASSERT_FALSE(filter.sharedMesh) << "a filter never active has built nothing yet";

    PrepareDrawing(root);
    EXPECT_EQ(filter.sharedMesh, SharedPrimitive(PrimitiveKind::Cone, glm::vec3(1.0f)));
    auto& scene = tw.world.System<RenderScene>();
    EXPECT_GE(scene.meshes().capacity(), 1u);
    EXPECT_TRUE(scene.meshes().empty());
    PrepareDrawing(root);  // counted once: a second call, then the crown's own creation
    crown.SetActive(true);
    ASSERT_EQ(scene.meshes().size(), 1u);
    crown.SetActive(false);
    EXPECT_TRUE(scene.meshes().empty());
}

}  // namespace
