// Recoloured meshes through the lit pass: the sub-mesh colours written by the recolouring
// components are what the renderer shows. Offscreen (surfaceless EGL); skipped without it.
#include "recolor_fixture.h"

#include "engine/render/camera_view.h"
#include "engine/render/headless_context.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/meshutility/skinned_mesh_recolorable.h"
#include "game/meshutility/vertex_streams_recolorable.h"

#include <gtest/gtest.h>

namespace {

using namespace Corvel::Runtime::MeshUtility;
using namespace engine::render;

constexpr int kW = 200, kH = 100;
// Screen columns through the middle of each box (1.5 m either side at 8 m, 40 degrees high).
constexpr int kLeftX = 74, kRightX = 126;

// Two boxes side by side as two sub-meshes: left at x = -1.5 (the camera looks along +Z, so +X
// is on the screen's right), right at x = +1.5.
MeshPtr TwoBoxes() {
    return BuildParts(std::vector<MeshPart>{{PrimitiveKind::Box, {2, 2, 2}, {-1.5f, 0, 0}, {}},
                                            {PrimitiveKind::Box, {2, 2, 2}, {1.5f, 0, 0}, {}}});
}

struct Px {
    int r, g, b;
};

class RecolorRender : public ::testing::Test {
  protected:
    void SetUp() override {
        auto ctx = HeadlessContext::Create();
        if (!ctx) GTEST_SKIP() << ctx.error().message;
        context = std::move(*ctx);
        auto r = Renderer::Create(context->gl(), GA_TEST_FONT);
        ASSERT_TRUE(r) << r.error().message;
        renderer = std::move(*r);
        ASSERT_TRUE(renderer->UseOffscreenTarget(kW, kH));
    }
    void TearDown() override { renderer.reset(); }
    Px At(int x, int y) {
        const auto px = renderer->ReadPixels();
        const std::size_t i = (std::size_t(kH - 1 - y) * kW + std::size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    void Render() {
        renderer->Render(tw.world.FindSystem<RenderScene>(), CameraView::LookAt({0, 0, -8}, {0, 0, 0}, 40),
                         LightSettings{}, nullptr);
    }

    testing_support::TestWorld tw;
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RecolorRender, EachSubMeshShowsItsOwnColourAndRuntimeRecoloursShowNextFrame) {
    engine::SceneObject& o = recolor_fixture::Inactive(tw, "Crate");
    auto& filter = o.AddComponent<MeshFilter>();
    filter.sharedMesh = TwoBoxes();
    auto& mr = o.AddComponent<MeshRenderer>();
    auto& paint = o.AddComponent<VertexStreamsRecolorable>();
    paint.filter = engine::HandleTo(filter);
    paint.renderer = engine::HandleTo(mr);
    paint.colors = std::vector<VertexStreamsRecolorable::Colors>{{"left", {1, 0, 0, 1}, {0, 0, 0, 0}},
                                                                 {"right", {0, 0, 1, 1}, {0, 0, 0, 0}}};
    o.SetActive(true);
    Render();
    const Px left = At(kLeftX, kH / 2), right = At(kRightX, kH / 2);
    EXPECT_GT(left.r, 100);
    EXPECT_LT(left.b, 30);
    EXPECT_GT(right.b, 100);
    EXPECT_LT(right.r, 30);

    // The same mesh, skinned: recolour the right part at run time.
    o.SetActive(false);
    engine::SceneObject& body = recolor_fixture::Inactive(tw, "Body");
    auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
    skinned.sharedMesh = TwoBoxes();
    auto& recolor = body.AddComponent<SkinnedMeshRecolorable>();
    recolor.renderer = engine::HandleTo(skinned);
    body.SetActive(true);
    Render();
    const Px white = At(kRightX, kH / 2);
    EXPECT_GT(white.r, 100);  // white under a slightly blue ambient
    EXPECT_GT(white.g, 100);
    EXPECT_GT(white.b, 100);
    recolor.RuntimeRecolorBase(1, {0, 1, 0, 1});
    Render();
    const Px green = At(kRightX, kH / 2);
    EXPECT_GT(green.g, 100);
    EXPECT_LT(green.r, 30);
    EXPECT_GT(At(kLeftX, kH / 2).r, 100);  // the left part stays white
}

}  // namespace
