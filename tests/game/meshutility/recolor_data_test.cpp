// The recolouring components from designer data: stored colours and parts meshes load and are
// applied; stored data that breaks the components' limits is an error at load.
#include "engine/data/asset_database.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/meshutility/meshutility_types.h"
#include "game/meshutility/skinned_mesh_recolorable.h"
#include "game/meshutility/vertex_streams_recolorable.h"
#include "scratch_dir.h"

#include "case_name.h"

#include <gtest/gtest.h>
#include <test_world.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace Corvel::Runtime::MeshUtility;

// Each test writes template JSON into its own scratch folder and reads it back through an
// AssetDatabase. The valid template is instantiated in a TestWorld and its colours are read from
// the vertex streams of the resulting meshes. Each invalid one goes through Errors, which must
// return exactly one line. SetUp registers the component types before any load, because the JSON
// refers to them by name.
class RecolorData : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterMeshUtilityTypes(engine::data::Registry::Global());
        // The test name includes the case's suffix in a parameterised test, so cases do not share
        // files. The last folder must be called assets, because the expected error lines start
        // with "assets/templates/".
        root = testing_support::ScratchDir(std::string("recolor-") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
               "assets";
        // Clears what an aborted run may have left; a missing folder is no error here. The
        // templates folder is then made because Write's stream cannot create folders.
        fs::remove_all(root.parent_path());
        fs::create_directories(root / "templates");
    }
    void TearDown() override { fs::remove_all(root.parent_path()); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // database reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Loads every file and returns the error lines (build settings aside).
    std::vector<std::string> Errors() {
        engine::data::AssetDatabase db(root);
        auto errors = db.LoadEverything();
        // The scratch folder has no build.json, so lines that mention it are dropped and the
        // caller's count covers the template alone.
        std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
        return errors;
    }
    fs::path root;
};

TEST_F(RecolorData, StoredColoursAndPartsFromATemplateArePainted) {
    // Object paths start at the template's root: "." is Character, and the component on the child
    // reaches its own object as "Crown". The capsule becomes sub-mesh 0 and the sphere, the head,
    // sub-mesh 1.
    Write("templates/character.json", R"({"type": "Template", "root": {
      "name": "Character",
      "components": [
        {"type": "SkinnedMeshRenderer", "parts": [
            {"primitive": "Capsule", "size": [0.4, 1.6, 0], "position": [0, 0.8, 0]},
            {"primitive": "Sphere", "size": [0.3, 0, 0], "position": [0, 1.9, 0]}]},
        {"type": "SkinnedMeshRecolorable", "renderer": ".",
         "colors": [{"baseColor": "#FF0000", "specularColor": [0.1, 0.1, 0.1, 1]}]}],
      "children": [{"name": "Crown", "components": [
        {"type": "MeshFilter", "primitive": "Cone", "primitiveSize": [0.2, 0.3, 0]},
        {"type": "MeshRenderer"},
        {"type": "VertexStreamsRecolorable", "filter": "Crown", "renderer": "Crown",
         "colors": [{"name": "gold", "baseColor": [1, 0.8, 0, 1]}]}]}]}})");
    // Declared before the world, so it is destroyed after it and stays current while the
    // instantiated objects exist.
    engine::data::AssetDatabase db(root);
    db.MakeCurrent();
    auto t = db.Load<engine::data::Template>("templates/character.json");
    ASSERT_TRUE(t) << t.error().message;
    testing_support::TestWorld tw;
    engine::SceneObject& c = engine::data::Instantiate(tw.world, *t.value());

    auto* body = c.GetComponent<SkinnedMeshRecolorable>();
    ASSERT_TRUE(body && body->Instantiated());
    ASSERT_EQ(body->SubMeshCount(), 2);
    // One stored entry for two parts: the head repeats it.
    EXPECT_EQ((*body)[1].baseColor, (engine::Color{1, 0, 0, 1}));
    const auto& mesh = *c.GetComponent<engine::render::SkinnedMeshRenderer>()->sharedMesh;
    // The list holds indices into the whole mesh's vertex arrays, so its first entry picks a head
    // vertex directly.
    const int head = body->subMeshVerticies[1].front();
    // The base colour lands in the colour stream and the specular colour in uv2. "#FF0000" has no
    // alpha digits and reads as alpha 1.
    EXPECT_EQ(mesh.colors()[std::size_t(head)], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh.uv2()[std::size_t(head)], glm::vec4(0.1f, 0.1f, 0.1f, 1));

    auto* crown = c.placement().Find("Crown")->object().GetComponent<VertexStreamsRecolorable>();
    ASSERT_TRUE(crown && crown->vertexStreamsMesh);
    EXPECT_EQ((*crown)[0].name, "gold");
    EXPECT_EQ(crown->vertexStreamsMesh->colors()[0], glm::vec4(1, 0.8f, 0, 1));
    // The one-value constructor fills all four channels, so alpha is checked as 0.5 too.
    EXPECT_EQ(crown->vertexStreamsMesh->uv2()[0], glm::vec4(0.5f));  // specular left to its default
}

struct BadCase {
    const char* name;
    const char* components;  // the root object's component list
    const char* error;
};
// GoogleTest finds this overload by argument type and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class RecolorBadData : public RecolorData, public ::testing::WithParamInterface<BadCase> {};

// The components text is a bare comma-separated list, since the brackets are added here. A case
// must break a single rule, or the count of one fails.
TEST_P(RecolorBadData, IsOnePreciseErrorLine) {
    const BadCase& c = GetParam();
    Write("templates/crate.json",
          std::string(R"({"type": "Template", "root": {"name": "Crate", "components": [)") + c.components + "]}}");
    const auto errors = Errors();
    // Stops the test unless there is exactly one line, so reading errors[0] below is valid. The
    // message checks for an empty list itself before it indexes.
    ASSERT_EQ(errors.size(), 1u) << c.name << ": " << (errors.empty() ? "no error" : errors[0] + " ...");
    EXPECT_EQ(errors[0], c.error) << c.name;
}

// Lines are compared in full, so rewording a loader message means editing its row. Numbers in the
// paths are zero-based positions: in filter_without_renderer the MeshFilter is 0 and the faulty
// component 1, hence /root/components/1/renderer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecolorBadData,
    ::testing::Values(
        BadCase{"filter_without_renderer",
                R"({"type": "MeshFilter", "primitive": "Box"}, {"type": "VertexStreamsRecolorable", "filter": "."})",
                "assets/templates/crate.json: /root/components/1/renderer: expected a path to the object whose "
                "MeshRenderer "
                "gets the colour streams (filter is set)"},
        BadCase{
            "empty_stored_list",
            R"({"type": "MeshFilter", "primitive": "Box"}, {"type": "MeshRenderer"},
                   {"type": "VertexStreamsRecolorable", "filter": ".", "renderer": ".", "colors": []})",
            "assets/templates/crate.json: /root/components/2/colors: expected one colour entry per sub-mesh (or null "
            "for the defaults)"},
        BadCase{
            "colour_of_the_wrong_form",
            R"({"type": "SkinnedMeshRenderer"},
                   {"type": "SkinnedMeshRecolorable", "renderer": ".", "colors": [{"baseColor": "red"}]})",
            "assets/templates/crate.json: /root/components/1/colors/0/baseColor: expected a colour [r, g, b(, a)] in "
            "0..1 or \"#RRGGBB(AA)\", got \"red\""},
        BadCase{"renderer_of_the_wrong_kind",
                R"({"type": "MeshRenderer"}, {"type": "SkinnedMeshRecolorable", "renderer": "."})",
                "assets/templates/crate.json: /root/components/1/renderer: expected a path to an object with a "
                "SkinnedMeshRenderer, got \".\" (a MeshRenderer and a SkinnedMeshRecolorable)"},
        BadCase{"negative_primitive_size", R"({"type": "MeshFilter", "primitive": "Box", "primitiveSize": [1, -1, 1]})",
                "assets/templates/crate.json: /root/components/0/primitiveSize: expected [x, y, z], each a size from 0 "
                "to 50 m, got [1,-1,1]"},
        BadCase{"part_with_two_sides",
                R"({"type": "MeshFilter", "parts": [{"primitive": "Capsule", "size": [0.2, 1, 0], "segments": 2}]})",
                "assets/templates/crate.json: /root/components/0/parts/0/segments: expected 0 (the primitive's own) or "
                "3 to 64 sides"}),
    testing_support::CaseName());

}  // namespace
