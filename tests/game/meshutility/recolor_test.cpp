// Sub-mesh recolouring: painting order, fitting of stored colour lists, defaults, run-time
// recolours of one stream, and the additional vertex-stream mesh of static meshes.
#include "recolor_fixture.h"

#include "engine/core/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/meshutility/skinned_mesh_recolorable.h"
#include "game/meshutility/vertex_streams_recolorable.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace {

using namespace Corvel::Runtime::MeshUtility;
using engine::Color;
using engine::render::MeshPtr;
using Skinned = SkinnedMeshRecolorable;

// Mesh streams hold vec4, and the checks compare them exactly. kWhite and kHalf are the default
// base and specular colours as painted, and kZero is what a vertex outside all sub-meshes keeps.
const glm::vec4 kZero{0.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kHalf{0.5f};
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kGrey{0.2f, 0.2f, 0.2f, 1};
glm::vec4 V(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Wires one skinned renderer and its recolouring component in a world of its own. The raw pointers
// lead into `tw`, so they are good no longer than the rig, and `renderer` only until a test
// destroys it. `source` keeps the mesh that was handed in, so tests can tell it from the copy.
struct SkinnedRig {
    testing_support::TestWorld tw;
    engine::render::SkinnedMeshRenderer* renderer = nullptr;
    Skinned* recolorable = nullptr;
    MeshPtr source;

    // `stored`: the colour list stored with the component (nullopt = none stored).
    explicit SkinnedRig(MeshPtr mesh, std::optional<std::vector<Skinned::Colors>> stored = std::nullopt)
        : source(mesh) {
        // The object stays inactive while it is wired: the component sets itself up on activation
        // and must find the renderer, its mesh and the stored colours already there.
        engine::SceneObject& o = recolor_fixture::Inactive(tw, "Body");
        renderer = &o.AddComponent<engine::render::SkinnedMeshRenderer>();
        renderer->sharedMesh = std::move(mesh);
        recolorable = &o.AddComponent<Skinned>();
        recolorable->renderer = engine::HandleTo(*renderer);
        // nullopt and an empty list are different inputs: the first means nothing was stored, the
        // second is a stored list that has to be fitted. Both end up as default entries.
        recolorable->colors = std::move(stored);
        o.SetActive(true);
    }
    // Reads through the renderer and not through colorMesh, so the checks see the mesh that would
    // be drawn, also after a reset has swapped in a new copy. Needs a living renderer.
    const engine::render::Mesh& shown() const { return *renderer->sharedMesh; }
};

Skinned::Colors Entry(Color base, Color specular) { return {base, specular}; }

TEST(OneVertexArrPerSubmesh, DropsRepeatsKeepingFirstOccurrenceAndSortsOnRequest) {
    auto m = std::make_shared<engine::render::Mesh>();
    m->SetPositions(std::vector<glm::vec3>(8, glm::vec3(0.0f)));
    m->SetSubMeshCount(2);
    // Unsorted, the first occurrences in 5, 2, 5, 7, 2 give 5, 2, 7; sorted they give 2, 5, 7.
    // Each sub-mesh is reduced separately.
    m->SetIndices(0, {5, 2, 5, 7, 2});
    m->SetIndices(1, {1, 0, 1});
    EXPECT_EQ(Skinned::OneVertexArrPerSubmesh(*m, false), (std::vector<std::vector<int>>{{5, 2, 7}, {1, 0}}));
    EXPECT_EQ(Skinned::OneVertexArrPerSubmesh(*m, true), (std::vector<std::vector<int>>{{2, 5, 7}, {0, 1}}));
    // Both components must group vertices alike, or the same mesh would be painted differently as
    // a skinned and as a static one.
    EXPECT_EQ(VertexStreamsRecolorable::OneVertexArrPerSubmesh(*m, false), Skinned::OneVertexArrPerSubmesh(*m, false));
}

TEST(SkinnedMeshRecolorable, WithoutStoredColoursEverySubMeshGetsTheDefaultsOnAPrivateCopy) {
    SkinnedRig rig(recolor_fixture::Triangles(3));
    Skinned& r = *rig.recolorable;
    EXPECT_TRUE(r.Instantiated());
    ASSERT_EQ(r.SubMeshCount(), 3);
    ASSERT_TRUE(r.colors);
    ASSERT_EQ(r.colors->size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i].baseColor, (Color{1, 1, 1, 1}));
        EXPECT_EQ(r[i].specularColor, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    }
    // The renderer shows the copy; the source mesh is left as it was.
    EXPECT_EQ(rig.renderer->sharedMesh, r.colorMesh);
    EXPECT_NE(r.colorMesh, rig.source);
    EXPECT_EQ(r.originMesh, rig.source);
    // The source may be shared with other renderers, so painting must not leave colours in it.
    EXPECT_TRUE(rig.source->colors().empty());
    // Three triangles of three vertices make nine entries in each stream.
    EXPECT_EQ(rig.shown().colors(), std::vector<glm::vec4>(9, kWhite));
    EXPECT_EQ(rig.shown().uv2(), std::vector<glm::vec4>(9, kHalf));
    // Both streams are painted before the mesh is uploaded, so the set-up costs one upload and not
    // two.
    EXPECT_EQ(rig.shown().uploadCount(), 1u);
}

// `stored` goes in with the component, and `expected` is the list after fitting, with one entry
// for each of the `subMeshes`.
struct FitCase {
    const char* name;
    int subMeshes;
    std::vector<Skinned::Colors> stored;
    std::vector<Skinned::Colors> expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FitCase. Failures then show the case name instead of raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class SkinnedFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(SkinnedFitting, StoredListIsFittedToTheSubMeshCount) {
    const FitCase& c = GetParam();
    SkinnedRig rig(recolor_fixture::Triangles(c.subMeshes), c.stored);
    const auto& got = *rig.recolorable->colors;
    // Stops the test on a wrong length, because the loop indexes `expected` with the positions of
    // `got` and could read past its end.
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    // Triangle i owns vertices 3i to 3i + 2, so vertex 3 * i stands for sub-mesh i: entry 2 is
    // read at vertex 6.
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].baseColor, c.expected[i].baseColor) << c.name << " entry " << i;
        EXPECT_EQ(got[i].specularColor, c.expected[i].specularColor) << c.name << " entry " << i;
        // ... and the copy is painted with the fitted list.
        EXPECT_EQ(rig.shown().colors()[3 * i], V(c.expected[i].baseColor)) << c.name << " entry " << i;
        EXPECT_EQ(rig.shown().uv2()[3 * i], V(c.expected[i].specularColor)) << c.name << " entry " << i;
    }
}

// Base and specular differ within each entry, so a mix-up of the two streams shows up. These must
// stay below the Color constants they are built from, since namespace-scope objects of one file
// are initialised in order of definition.
const Skinned::Colors kA = Entry(kRed, kGrey), kB = Entry(kGreen, kBlue), kC = Entry(kBlue, kRed);
const Skinned::Colors kDefaults{};

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinnedFitting,
    ::testing::Values(FitCase{"two_for_four_repeat_the_last", 4, {kA, kB}, {kA, kB, kB, kB}},
                      FitCase{"five_for_three_drop_the_rest", 3, {kA, kB, kC, kA, kB}, {kA, kB, kC}},
                      FitCase{"empty_list_starts_from_the_defaults", 2, {}, {kDefaults, kDefaults}},
                      FitCase{"exact_list_is_kept", 2, {kC, kA}, {kC, kA}}),
    testing_support::CaseName());

TEST(SkinnedMeshRecolorable, SharedVertexTakesTheHighestSubMeshAndUnusedVertexStaysZero) {
    SkinnedRig rig(recolor_fixture::SharedVertexMesh(), std::vector{kA, kB, kC});
    const auto& colors = rig.shown().colors();
    const auto& uv2 = rig.shown().uv2();
    // Painting runs from sub-mesh 0 upwards and later ones overwrite. Vertex 2 is in sub-meshes 0
    // and 2, so red gives way to blue; 3 and 5 are in 1 and 2, so green gives way to blue; only 4
    // stays green. No sub-mesh uses vertex 6.
    const std::vector<glm::vec4> base{V(kRed), V(kRed), V(kBlue), V(kBlue), V(kGreen), V(kBlue), kZero};
    const std::vector<glm::vec4> specular{V(kGrey), V(kGrey), V(kRed), V(kRed), V(kBlue), V(kRed), kZero};
    EXPECT_EQ(colors, base);
    EXPECT_EQ(uv2, specular);
    // The groups keep shared vertices in full: 2 is listed under sub-meshes 0 and 2 although only
    // the colour of 2 shows there.
    EXPECT_EQ(rig.recolorable->subMeshVerticies, (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4, 5}, {2, 3, 5}}));
}

TEST(SkinnedMeshRecolorable, RuntimeRecolourRewritesOneStreamWhereTheSubMeshIsPainted) {
    // Nothing is stored, so painting starts from white and half grey, and a recoloured vertex
    // stands out against them.
    SkinnedRig rig(recolor_fixture::SharedVertexMesh());
    const std::vector<glm::vec4> uv2Before = rig.shown().uv2();
    const std::uint64_t uploads = rig.shown().uploadCount();

    rig.recolorable->RuntimeRecolorBase(1, kRed);
    // Only vertex 4 shows sub-mesh 1 (3 and 5 show sub-mesh 2); channel 2 is untouched.
    EXPECT_EQ(rig.shown().colors(), (std::vector<glm::vec4>{kWhite, kWhite, kWhite, kWhite, V(kRed), kWhite, kZero}));
    EXPECT_EQ(rig.shown().uv2(), uv2Before);
    EXPECT_EQ((*rig.recolorable)[1].baseColor, kRed);
    // The count is taken relative to the set-up, so exactly one upload belongs to this recolour.
    EXPECT_EQ(rig.shown().uploadCount(), uploads + 1);

    const std::vector<glm::vec4> colorsBefore = rig.shown().colors();
    // Sub-mesh 2 is the highest, so nothing covers it and its vertices 2, 3 and 5 all change,
    // unlike sub-mesh 1 above.
    rig.recolorable->RuntimeRecolorSpecular(2, kGreen);
    EXPECT_EQ(rig.shown().uv2(), (std::vector<glm::vec4>{kHalf, kHalf, V(kGreen), V(kGreen), kHalf, V(kGreen), kZero}));
    EXPECT_EQ(rig.shown().colors(), colorsBefore);

    // Changing an entry through the indexer stores it without applying it.
    (*rig.recolorable)[0].baseColor = kBlue;
    EXPECT_EQ(rig.shown().colors(), colorsBefore);
}

TEST(SkinnedMeshRecolorable, RecolourOutsideTheEntriesIsLoggedAndIgnored) {
    SkinnedRig rig(recolor_fixture::Triangles(2));
    const std::vector<glm::vec4> before = rig.shown().colors();
    // The capture begins after the rig is built, so the two lines counted below come from the two
    // calls.
    engine::log::Capture log;
    // With two entries the valid indices are 0 and 1: 2 is the first one past the end, and -1
    // tests the lower bound.
    rig.recolorable->RuntimeRecolorBase(2, kRed);
    rig.recolorable->RuntimeRecolorSpecular(-1, kRed);
    EXPECT_EQ(rig.shown().colors(), before);
    EXPECT_EQ(rig.recolorable->colors->size(), 2u);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("sub-mesh 2 is outside the 2 colour entries"), std::string::npos) << log.lines()[0];
}

TEST(SkinnedMeshRecolorable, WithoutARendererNothingHappens) {
    testing_support::TestWorld tw;
    engine::SceneObject& o = recolor_fixture::Inactive(tw, "Loose");
    auto& r = o.AddComponent<Skinned>();
    o.SetActive(true);
    EXPECT_FALSE(r.Instantiated());
    EXPECT_EQ(r.SubMeshCount(), 0);
    EXPECT_FALSE(r.colors);
    r.RuntimeRecolorBase(0, kRed);  // no renderer: not even a log line is due

    // A renderer destroyed after creation makes recolours do nothing.
    SkinnedRig rig(recolor_fixture::Triangles(1));
    // A reference of its own keeps the mesh alive for the last check, once the renderer that held
    // it is gone.
    MeshPtr shown = rig.renderer->sharedMesh;
    // From here on rig.renderer must not be used, which rules out rig.shown() as well.
    rig.tw.world.Destroy(*rig.renderer);
    rig.tw.Step();
    rig.recolorable->RuntimeRecolorBase(0, kRed);
    EXPECT_EQ(shown->colors()[0], kWhite);
}

// A reset copies whatever the renderer shows at that moment. It does not go back to the mesh first
// handed in, so the origin moves on to the first copy.
TEST(SkinnedMeshRecolorable, ResetMeshCopiesTheCurrentMeshAgainAndKeepsTheColours) {
    SkinnedRig rig(recolor_fixture::Triangles(2), std::vector{kA, kB});
    MeshPtr firstCopy = rig.recolorable->colorMesh;
    rig.recolorable->RuntimeResetMesh();
    EXPECT_TRUE(rig.recolorable->Instantiated());
    EXPECT_EQ(rig.recolorable->originMesh, firstCopy);  // the renderer's mesh was the copy
    EXPECT_NE(rig.recolorable->colorMesh, firstCopy);
    EXPECT_EQ(rig.renderer->sharedMesh, rig.recolorable->colorMesh);
    // Vertex 3 is the first of sub-mesh 1, so green here means the stored kB was painted onto the
    // new copy.
    EXPECT_EQ(rig.shown().colors()[3], V(kGreen));
}

// ---- VertexStreamsRecolorable ----

struct StaticRig {
    testing_support::TestWorld tw;
    engine::render::MeshFilter* filter = nullptr;
    engine::render::MeshRenderer* renderer = nullptr;
    VertexStreamsRecolorable* recolorable = nullptr;

    // Follows the same order as SkinnedRig: everything is wired before activation. The filter
    // supplies the mesh to read, and the renderer receives the stream mesh.
    StaticRig(MeshPtr mesh, std::optional<std::vector<VertexStreamsRecolorable::Colors>> stored = std::nullopt) {
        engine::SceneObject& o = recolor_fixture::Inactive(tw, "Crate");
        filter = &o.AddComponent<engine::render::MeshFilter>();
        filter->sharedMesh = std::move(mesh);
        renderer = &o.AddComponent<engine::render::MeshRenderer>();
        recolorable = &o.AddComponent<VertexStreamsRecolorable>();
        recolorable->filter = engine::HandleTo(*filter);
        recolorable->renderer = engine::HandleTo(*renderer);
        recolorable->colors = std::move(stored);
        o.SetActive(true);
    }
};

// Lets the static tests reuse kA to kC, whose type has no name field.
VertexStreamsRecolorable::Colors Named(const char* name, const Skinned::Colors& c) {
    return {name, c.baseColor, c.specularColor};
}

TEST(VertexStreamsRecolorable, HandsTheRendererAStreamMeshAndLeavesTheFilterMeshAlone) {
    MeshPtr mesh = recolor_fixture::SharedVertexMesh();
    StaticRig rig(mesh, std::vector{Named("lid", kA), Named("side", kB), Named("band", kC)});
    VertexStreamsRecolorable& v = *rig.recolorable;
    EXPECT_EQ(v.SubMeshCount(), 3);
    ASSERT_TRUE(v.vertexStreamsMesh);
    EXPECT_EQ(rig.renderer->additionalVertexStreams, v.vertexStreamsMesh);
    EXPECT_EQ(rig.filter->sharedMesh, mesh);
    EXPECT_TRUE(mesh->colors().empty());
    EXPECT_TRUE(mesh->uv2().empty());
    // The stream mesh has to match the filter's mesh vertex for vertex, since its colours are
    // applied by vertex index.
    EXPECT_EQ(v.vertexStreamsMesh->positions(), mesh->positions());
    // The same colours as in the skinned test on this mesh: the highest sub-mesh wins here too.
    EXPECT_EQ(v.vertexStreamsMesh->colors(),
              (std::vector<glm::vec4>{V(kRed), V(kRed), V(kBlue), V(kBlue), V(kGreen), V(kBlue), kZero}));
    EXPECT_EQ(v.vertexStreamsMesh->uv2(),
              (std::vector<glm::vec4>{V(kGrey), V(kGrey), V(kRed), V(kRed), V(kBlue), V(kRed), kZero}));
    EXPECT_EQ(v.vertexStreamsMesh->uploadCount(), 1u);
    EXPECT_EQ(v[1].name, "side");
}

TEST(VertexStreamsRecolorable, DefaultsWhenNothingIsStoredAndAStoredListIsNotFitted) {
    StaticRig defaults(recolor_fixture::Triangles(3));
    ASSERT_EQ(defaults.recolorable->colors->size(), 3u);
    EXPECT_EQ((*defaults.recolorable)[2].name, "");
    EXPECT_EQ((*defaults.recolorable)[2].baseColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ((*defaults.recolorable)[2].specularColor, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(defaults.recolorable->vertexStreamsMesh->uv2(), std::vector<glm::vec4>(9, kHalf));

    // Three entries for two sub-meshes stay three, where the skinned component would drop the
    // last. The extra entry has nothing to paint.
    StaticRig longer(recolor_fixture::Triangles(2), std::vector{Named("a", kA), Named("b", kB), Named("c", kC)});
    EXPECT_EQ(longer.recolorable->colors->size(), 3u);
    EXPECT_EQ(longer.recolorable->vertexStreamsMesh->colors()[3], V(kGreen));
}

TEST(VertexStreamsRecolorable, AStoredListTooShortIsReportedAndTheRestGetTheDefaults) {
    // Has to exist before the rig, because the report is made while the rig's constructor
    // activates the object.
    engine::log::Capture log;
    StaticRig rig(recolor_fixture::Triangles(3), std::vector{Named("a", kA)});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("1 colour entries for 3 sub-meshes"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(rig.recolorable->colors->size(), 1u);  // the stored list is left as it is
    EXPECT_EQ(rig.recolorable->vertexStreamsMesh->colors()[0], V(kRed));
    // Vertex 6 opens sub-mesh 2, which has no entry. It gets default white, where the skinned
    // component would repeat the last entry, red.
    EXPECT_EQ(rig.recolorable->vertexStreamsMesh->colors()[6], kWhite);
}

TEST(VertexStreamsRecolorable, WithoutAFilterNothingHappensAndAPrimitiveFilterIsBuiltFirst) {
    testing_support::TestWorld tw;
    engine::SceneObject& o = recolor_fixture::Inactive(tw, "Loose");
    auto& v = o.AddComponent<VertexStreamsRecolorable>();
    o.SetActive(true);
    EXPECT_EQ(v.SubMeshCount(), 0);
    EXPECT_FALSE(v.vertexStreamsMesh);
    EXPECT_FALSE(v.colors);

    // The recolouring component created before its filter still finds the filter's mesh.
    engine::SceneObject& painter = recolor_fixture::Inactive(tw, "Painter");
    engine::SceneObject& crate = recolor_fixture::Inactive(tw, "Crate");
    auto& paint = painter.AddComponent<VertexStreamsRecolorable>();
    auto& filter = crate.AddComponent<engine::render::MeshFilter>();
    // Only the primitive kind is set, not a mesh. The crate is never activated in this test, so
    // the box has to be there through the painter's activation alone.
    filter.primitive = engine::render::PrimitiveKind::Box;
    auto& renderer = crate.AddComponent<engine::render::MeshRenderer>();
    paint.filter = engine::HandleTo(filter);
    paint.renderer = engine::HandleTo(renderer);
    painter.SetActive(true);
    EXPECT_EQ(paint.SubMeshCount(), 1);
    ASSERT_TRUE(renderer.additionalVertexStreams);
    EXPECT_EQ(renderer.additionalVertexStreams->vertexCount(), filter.sharedMesh->vertexCount());
}

}  // namespace
