// Renders small fixture scenes offscreen (surfaceless EGL + framebuffer object) and checks
// properties of the pixels.
#include "render_fixture.h"

#include "engine/render/camera.h"
#include "engine/render/headless_context.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

#include <gtest/gtest.h>
#include <test_world.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <fstream>

using namespace engine::render;

namespace {

constexpr int kW = 320, kH = 240;

struct Rgb {
    int r, g, b;
};

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto ctx = HeadlessContext::Create();
        if (!ctx) GTEST_SKIP() << ctx.error().message;
        context = std::move(*ctx);
        auto r = Renderer::Create(context->gl(), GA_TEST_FONT);
        ASSERT_TRUE(r) << r.error().message;
        renderer = std::move(*r);
        ASSERT_TRUE(renderer->UseOffscreenTarget(kW, kH));
        camera = CameraView::LookAt({0, 12, -12}, {0, 0, 0});
    }
    void TearDown() override { renderer.reset(); }

    std::vector<std::uint8_t> Frame(const UiDrawList* ui = nullptr) {
        lastStats = renderer->Render(tw.world.FindSystem<RenderScene>(), camera, LightSettings{}, ui);
        return renderer->ReadPixels();
    }
    // Pixel at screen point (x, y) with y up, as the renderer's screen space counts it.
    static Rgb At(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = (std::size_t(kH - 1 - y) * kW + std::size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    testing_support::TestWorld tw;
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Renderer> renderer;
    CameraView camera;
    FrameStats lastStats;
};

TEST_F(RendererTest, FixtureSceneShowsFloorCapsuleAndLabelAndRepeatsExactly) {
    render_fixture::AddPrimitive(tw.world, "floor", primitives::Plane({20, 20}), {0, 0, 0},
                                 render_fixture::kFloorColor);
    const glm::vec3 capsuleAt{4, 1, 0};
    render_fixture::AddPrimitive(tw.world, "capsule", primitives::Capsule(0.5f, 2.0f), capsuleAt,
                                 render_fixture::kCapsuleColor);
    UiDrawList ui;
    ui.AddText("SCORE 12", {10, 190}, {160, 230}, 32, {1, 1, 1, 1}, TextAlign::Left, TextVAlign::Middle);

    const auto px = Frame(&ui);
    EXPECT_EQ(lastStats.drawCalls, 2);  // one lit batch and one user-interface batch

    // The floor's colour at the centre of the screen: green dominates, lit above ambient.
    const Rgb floor = At(px, kW / 2, kH / 2);
    EXPECT_GT(floor.g, floor.r + 40);
    EXPECT_GT(floor.g, floor.b + 40);

    // The capsule where it stands: red dominates at the screen point of its centre.
    const glm::vec3 s = camera.WorldToScreen(capsuleAt, {kW, kH});
    ASSERT_GT(s.z, 0.0f);
    const Rgb capsule = At(px, int(s.x), int(s.y));
    EXPECT_GT(capsule.r, capsule.g + 80) << s.x << "," << s.y;
    EXPECT_GT(capsule.r, capsule.b + 80);

    // The label: bright white glyph pixels inside its box, none outside it on the sky.
    int white = 0, whiteOutside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb p = At(px, x, y);
            const bool isWhite = p.r > 230 && p.g > 230 && p.b > 230;
            const bool inBox = x >= 10 && x < 160 && y >= 190 && y < 230;
            (inBox ? white : whiteOutside) += isWhite ? 1 : 0;
        }
    EXPECT_GT(white, 100);
    EXPECT_EQ(whiteOutside, 0);

    // Every pixel is opaque in the read-back, and a second render is identical.
    for (std::size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 255);
    EXPECT_EQ(Frame(&ui), px);
}

// Pixels, not the conversion: from behind, looking along +Z, a box at +X shows on the screen's
// right half and one at -X on the left. The mirrored view keeps culling right: a plane facing up
// is drawn seen from above and culled seen from below.
TEST_F(RendererTest, AViewAlongPlusZShowsPlusXOnTheRightAndCullsBackFaces) {
    camera = CameraView::LookAt({0, 1, -6}, {0, 1, 0});
    render_fixture::AddPrimitive(tw.world, "east", primitives::Box({1.5f, 1.5f, 1.5f}), {2, 1, 0}, {1, 0, 0, 1});
    render_fixture::AddPrimitive(tw.world, "west", primitives::Box({1.5f, 1.5f, 1.5f}), {-2, 1, 0}, {0, 0, 1, 1});
    const auto px = Frame();
    int redRight = 0, redLeft = 0, blueRight = 0, blueLeft = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb p = At(px, x, y);
            const bool right = x >= kW / 2;
            if (p.r > 100 && p.g < 40 && p.b < 40) (right ? redRight : redLeft)++;
            if (p.b > 100 && p.r < 40 && p.g < 40) (right ? blueRight : blueLeft)++;
        }
    EXPECT_GT(redRight, 500);
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(blueLeft, 500);
    EXPECT_EQ(blueRight, 0);
}

// What never shows costs nothing: a box behind the camera sends no triangles, and of a box in
// view only the faces turned to the camera go to the device; the picture is what drawing all of
// them gave (the device culls the same back faces).
TEST_F(RendererTest, MeshesOutOfViewAndFacesTurnedAwayAreLeftOutOfTheBatch) {
    camera = CameraView::LookAt({0, 1, -6}, {0, 1, 0});
    render_fixture::AddPrimitive(tw.world, "seen", primitives::Box({1.5f, 1.5f, 1.5f}), {0, 1, 0}, {1, 0, 0, 1});
    const auto px = Frame();
    EXPECT_EQ(lastStats.triangles, 2) << "a box seen square-on shows one face";
    auto& behind = render_fixture::AddPrimitive(tw.world, "behind", primitives::Box({1.5f, 1.5f, 1.5f}), {0, 1, -12},
                                                {0, 0, 1, 1});
    EXPECT_EQ(Frame(), px);
    EXPECT_EQ(lastStats.triangles, 2) << "the box behind the camera";
    behind.placement().SetPosition({0.3f, 2.2f, 3});  // in view, behind the first box's top edge
    camera = CameraView::LookAt({4, 5, -6}, {0, 1, 0});
    Frame();
    EXPECT_EQ(lastStats.triangles, 2 * (3 + 3)) << "three faces of each box face a camera off its corner";
}

TEST_F(RendererTest, AFloorIsSeenFromAboveAndCulledFromBelow) {
    render_fixture::AddPrimitive(tw.world, "floor", primitives::Plane({20, 20}), {0, 0, 0},
                                 render_fixture::kFloorColor);
    camera = CameraView::LookAt({0, 8, -8}, {0, 0, 0});
    const Rgb above = At(Frame(), kW / 2, kH / 2);
    EXPECT_GT(above.g, above.b + 40) << "the floor's green";
    camera = CameraView::LookAt({0, -8, -8}, {0, 0, 0});
    const Rgb below = At(Frame(), kW / 2, kH / 2);
    EXPECT_GT(below.b, below.g) << "the sky through the floor's back";
}

TEST_F(RendererTest, TransparentQuadBlendsOverOpaqueAndHiddenObjectsAreNotDrawn) {
    render_fixture::AddPrimitive(tw.world, "floor", primitives::Plane({20, 20}), {0, 0, 0}, {1, 1, 1, 1});
    auto& glass =
        render_fixture::AddPrimitive(tw.world, "glass", primitives::Box({3, 0.1f, 3}), {0, 0.5f, 0}, {0, 0, 1, 0.5f});
    glass.transparent = true;
    auto& hidden = render_fixture::AddPrimitive(tw.world, "hidden", primitives::Sphere(1.5f), {0, 1, 0}, {1, 0, 0, 1});
    hidden.object().SetActive(false);

    const auto px = Frame();
    EXPECT_EQ(lastStats.drawCalls, 2);  // opaque and transparent batches
    const Rgb centre = At(px, kW / 2, kH / 2);
    // Half blue over a white floor: blue stays high, red and green are roughly halved, no red sphere.
    EXPECT_GT(centre.b, centre.r + 40);
    EXPECT_GT(centre.r, 40);
    EXPECT_NEAR(centre.r, centre.g, 6);
}

TEST_F(RendererTest, RopeIsDrawnAsATubeBetweenItsPoints) {
    engine::SceneObject& o = tw.Create("rope");
    auto& line = o.AddComponent<LineRenderer>();
    line.width = 0.3f;
    line.color = {1, 1, 0, 1};
    line.SetPosition(0, {-5, 0.5f, 0});
    line.SetPosition(1, {5, 0.5f, 0});
    const auto px = Frame();
    const glm::vec3 mid = camera.WorldToScreen({0, 0.5f, 0}, {kW, kH});
    const Rgb p = At(px, int(mid.x), int(mid.y));
    EXPECT_GT(p.r, 150);
    EXPECT_GT(p.g, 150);
    EXPECT_LT(p.b, 60);
    // A rope collapsed to a point draws nothing.
    line.SetPosition(1, {-5, 0.5f, 0});
    const auto empty = Frame();
    EXPECT_EQ(lastStats.triangles, 0);
}

TEST_F(RendererTest, UiShapesCoverWhatTheirFillSays) {
    UiDrawList ui;
    UiQuad bar;
    bar.min = {20, 20};
    bar.max = {220, 40};
    bar.color = {1, 0, 0, 1};
    bar.fill = UiFill::Horizontal;
    bar.fillAmount = 0.25f;
    ui.AddQuad(bar);
    UiQuad circle;
    circle.min = {200, 100};
    circle.max = {300, 200};
    circle.shape = UiShape::Circle;
    circle.color = {0, 0, 1, 1};
    ui.AddQuad(circle);
    const auto px = Frame(&ui);
    EXPECT_GT(At(px, 40, 30).r, 240);     // inside the filled quarter
    EXPECT_LT(At(px, 150, 30).r, 200);    // beyond the fill: sky
    EXPECT_GT(At(px, 250, 150).b, 240);   // circle centre
    const Rgb corner = At(px, 203, 103);  // inside the box, outside the circle
    EXPECT_LT(corner.b - corner.r, 200);
}

// A radial fill runs clockwise from the top: probes at the four diagonals (an eighth, three,
// five and seven eighths of a turn) are covered exactly when the fill has reached them.
TEST_F(RendererTest, ARadialFillCoversItsTurnClockwiseFromTheTop) {
    const glm::vec2 centre{160, 120};
    const glm::vec2 probes[4] = {{20, 20}, {20, -20}, {-20, -20}, {-20, 20}};  // turns 1/8, 3/8, 5/8, 7/8
    const struct {
        float amount;
        bool covered[4];
    } cases[] = {
        {0.1f, {false, false, false, false}}, {0.25f, {true, false, false, false}}, {0.6f, {true, true, false, false}},
        {0.9f, {true, true, true, true}},     {1.0f, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        UiDrawList ui;
        UiQuad ring;
        ring.min = centre - glm::vec2(60);
        ring.max = centre + glm::vec2(60);
        ring.shape = UiShape::Circle;
        ring.fill = UiFill::Radial;
        ring.fillAmount = c.amount;
        ring.color = {1, 0, 0, 1};
        ui.AddQuad(ring);
        const auto px = Frame(&ui);
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 p = centre + probes[k];
            EXPECT_EQ(At(px, int(p.x), int(p.y)).r > 200, c.covered[k]) << "fill " << c.amount << ", probe " << k;
        }
    }
}

// Text and shapes are drawn by different programs: items that overlap keep their order (one
// program change each), items apart share a draw whatever their order in the list.
TEST_F(RendererTest, TheInterfaceKeepsItsPaintingOrderInAsFewDrawsAsOverlapsAllow) {
    UiDrawList apart;
    for (int i = 0; i < 4; ++i) {
        const float x = 10.0f + 75.0f * float(i);
        UiQuad q;
        q.min = {x, 10};
        q.max = {x + 60, 40};
        q.color = {0, 0, 1, 1};
        apart.AddQuad(q);
        apart.AddText("A", {x, 60}, {x + 60, 100}, 30, {1, 1, 1, 1});
    }
    Frame(&apart);
    EXPECT_EQ(lastStats.drawCalls, 2) << "all the shapes, then all the texts";

    UiDrawList stacked;
    UiQuad back;
    back.min = {0, 0};
    back.max = {float(kW), float(kH)};
    back.color = {1, 0, 0, 1};
    stacked.AddQuad(back);
    stacked.AddText("I", {0, 0}, {float(kW), float(kH)}, 200, {1, 1, 1, 1});
    UiQuad patch;
    patch.min = {float(kW) / 2 - 10, float(kH) / 2 - 10};
    patch.max = {float(kW) / 2 + 10, float(kH) / 2 + 10};
    patch.color = {0, 0, 1, 1};
    stacked.AddQuad(patch);
    const auto px = Frame(&stacked);
    EXPECT_EQ(lastStats.drawCalls, 3);
    const Rgb centre = At(px, kW / 2, kH / 2), stem = At(px, kW / 2, kH / 2 + 40), beside = At(px, 10, 10);
    EXPECT_GT(centre.b, 200) << "the patch over the glyph";
    EXPECT_LT(centre.r, 60);
    EXPECT_GT(stem.g, 200) << "the glyph over the red back";
    EXPECT_GT(beside.r, 200);
    EXPECT_LT(beside.g, 60);
}

// The convex mesh with the lowest top (chosen on the frame before) is drawn first without the
// depth buffer; where something else reaches below its top it is drawn again with depth under the
// rest. Every frame shows the same picture either way: what lies under the floor stays hidden.
TEST_F(RendererTest, TheGroundGoesFirstWithoutDepthAndAgainWithDepthWhereSomethingReachesBelowIt) {
    render_fixture::AddPrimitive(tw.world, "ground", primitives::Box({20, 1, 20}), {0, -0.5f, 0},
                                 render_fixture::kFloorColor);
    auto& box = render_fixture::AddPrimitive(tw.world, "box", primitives::Box({2, 2, 2}), {0, 1, 0}, {1, 0, 0, 1});
    const struct {
        float boxHeight;
        int draws;  // on the second frame at that height
        bool boxShows;
        const char* what;
    } cases[] = {
        {1.0f, 2, true, "standing on the ground: the ground, then the rest"},
        {-0.5f, 3, true, "sunk half into it: the ground, the ground again with depth, the rest"},
        {-3.0f, 2, false, "buried: the box is now the lowest thing and goes first, the ground over it"},
    };
    for (const auto& c : cases) {
        box.placement().SetPosition({0, c.boxHeight, 0});
        for (int frame = 0; frame < 2; ++frame) {
            const Rgb centre = At(Frame(), kW / 2, kH / 2);
            EXPECT_EQ(centre.r > centre.g + 80, c.boxShows) << c.what << ", frame " << frame;
            EXPECT_EQ(centre.g > centre.r + 40, !c.boxShows) << c.what << ", frame " << frame;
        }
        EXPECT_EQ(lastStats.drawCalls, c.draws) << c.what;
    }
}

TEST_F(RendererTest, RenderSystemDrawsOnlyWhenARendererIsAttachedAndScreenshotsArePng) {
    render_fixture::AddPrimitive(tw.world, "floor", primitives::Plane({20, 20}), {0, 0, 0},
                                 render_fixture::kFloorColor);
    auto& rs = tw.world.System<RenderSystem>();
    tw.Step();
    EXPECT_EQ(rs.lastFrame().drawCalls, 0);
    int presented = 0;
    rs.Attach(renderer.get(), [&] { ++presented; });
    rs.camera = camera;
    rs.uiSources.push_back([](UiDrawList& ui, glm::vec2) { ui.AddText("hi", {0, 0}, {50, 50}, 20, {1, 1, 1, 1}); });
    tw.Step();
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(rs.lastFrame().drawCalls, 2);
    rs.Attach(nullptr);

    const std::string path = ::testing::TempDir() + "render_test_shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::remove(path.c_str());
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(RendererTest, TheMainCameraComponentDecidesTheView) {
    render_fixture::AddPrimitive(tw.world, "target", primitives::Box({2, 2, 2}), {0, 1, 10}, {1, 0, 0, 1});
    engine::SceneObject& eye = tw.Create("Main Camera");
    eye.placement().SetPosition({0, 1, 0});  // looking along +Z at the box
    auto& cam = eye.AddComponent<Camera>();
    cam.clearColor = {0, 0, 1, 1};
    EXPECT_EQ(Camera::Main(tw.world), &cam);
    const glm::vec3 s = cam.WorldToScreenPoint({0, 1, 10}, {kW, kH});
    EXPECT_NEAR(s.x, kW / 2.0f, 0.5f);
    EXPECT_NEAR(s.y, kH / 2.0f, 0.5f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);

    auto& rs = tw.world.System<RenderSystem>();
    rs.Attach(renderer.get());
    tw.Step();
    Rgb p = At(renderer->ReadPixels(), kW / 2, kH / 2);
    EXPECT_GT(p.r, 150);
    EXPECT_LT(p.b, 60);

    // Turned round, the camera sees its own sky colour; disabled, the next camera takes over.
    eye.placement().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    tw.Step();
    p = At(renderer->ReadPixels(), kW / 2, kH / 2);
    EXPECT_GT(p.b, 200);
    EXPECT_LT(p.r, 60);
    engine::SceneObject& other = tw.Create("Other Camera");
    other.placement().SetPosition({0, 1, 0});
    other.AddComponent<Camera>().clearColor = {0, 1, 0, 1};
    cam.SetEnabled(false);
    tw.Step();
    EXPECT_GT(At(renderer->ReadPixels(), kW / 2, kH / 2).r, 150);  // the box again
    rs.Attach(nullptr);
}

TEST_F(RendererTest, SkinnedMeshIsDrawnInItsPoseAndMismatchedStreamsAreIgnored) {
    engine::SceneObject& body = tw.Create("Body");
    auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
    skinned.sharedMesh = primitives::Box({2, 2, 2});
    skinned.color = {1, 0, 0, 1};
    const glm::vec3 aside{5, 0, 0};
    const glm::vec3 centre = camera.WorldToScreen({0, 0, 0}, {kW, kH});
    const glm::vec3 moved = camera.WorldToScreen(aside, {kW, kH});
    EXPECT_GT(At(Frame(), int(centre.x), int(centre.y)).r, 150);
    skinned.SetPose(glm::translate(glm::mat4(1.0f), aside));  // e.g. a lean, exaggerated
    auto px = Frame();
    EXPECT_LT(At(px, int(centre.x), int(centre.y)).r, 150);
    EXPECT_GT(At(px, int(moved.x), int(moved.y)).r, 150);

    // Extra streams whose vertex count does not match the filter's mesh are not used.
    auto& crate = render_fixture::AddPrimitive(tw.world, "crate", primitives::Box({2, 2, 2}), {0, 0, 0}, {1, 1, 1, 1});
    auto streams = std::make_shared<Mesh>();
    streams->SetPositions(std::vector<glm::vec3>(3, glm::vec3(100.0f)));
    crate.additionalVertexStreams = streams;
    const Rgb p = At(Frame(), int(centre.x), int(centre.y));
    EXPECT_GT(p.g, 100);  // the white crate where it stands
}

}  // namespace

namespace {

// ---- the font: coverage, kerning, the missing-glyph box, crisp large text ----

std::unique_ptr<FontAtlas> Font() {
    auto f = FontAtlas::Load(GA_TEST_FONT);
    EXPECT_TRUE(f) << (f ? "" : f.error().message);
    return f ? std::move(*f) : nullptr;
}

TEST(FontAtlasTest, CoversWhatTranslatedTextNeedsAndDrawsTheBoxForTheRest) {
    const auto font = Font();
    ASSERT_TRUE(font);
    // Latin-1, Latin Extended-A, general punctuation, the euro, the arrows of the catch HUD.
    for (std::uint32_t cp : {0x41u, 0xE9u, 0xDFu, 0x141u, 0x17Eu, 0x2019u, 0x2018u, 0x201Cu, 0x201Du, 0x2013u, 0x2014u,
                             0x2026u, 0x20ACu, 0x2190u, 0x2197u})
        EXPECT_TRUE(font->Covers(cp)) << std::hex << cp;
    EXPECT_FALSE(font->Covers(0x4E2D)) << "no CJK";
    // A glyph the atlas lacks is the font's box: not '?', the same quad for every such glyph, and
    // as wide as the box whatever the code point.
    float a = 0, b = 0, q = 0;
    const auto box1 = font->Glyph(0x4E2D, 40, a);
    const auto box2 = font->Glyph(0x0E01, 40, b);
    const auto question = font->Glyph('?', 40, q);
    EXPECT_EQ(box1.uv0, box2.uv0);
    EXPECT_EQ(a, b);
    EXPECT_NE(box1.uv0, question.uv0);
    std::size_t i = 0;
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xC3", i), 0xFFFDu) << "a cut sequence is the replacement character";
    i = 0;
    EXPECT_EQ(FontAtlas::DecodeUtf8("\xE2\x82\xAC", i), 0x20ACu);
}

TEST(FontAtlasTest, KerningBringsPairsTogether) {
    const auto font = Font();
    ASSERT_TRUE(font);
    EXPECT_LT(font->Kerning('A', 'V', 40), -0.5f);
    EXPECT_LT(font->Kerning('T', 'o', 40), -0.5f);
    EXPECT_FLOAT_EQ(font->Kerning('H', 'H', 40), 0.0f);
    EXPECT_LT(font->MeasureWidth("AV", 40), font->MeasureWidth("A", 40) + font->MeasureWidth("V", 40) - 0.5f);
    EXPECT_NEAR(font->Kerning('A', 'V', 80), 2.0f * font->Kerning('A', 'V', 40), 1e-3f) << "scales with the size";
}

// Pixels along row `y` that are neither the background (the row's first pixel) nor white ink:
// the blur of the edges.
int BlurredPixels(const std::vector<std::uint8_t>& px, int y) {
    const int background = px[std::size_t(kH - 1 - y) * kW * 4];
    int blurred = 0;
    for (int x = 0; x < kW; ++x) {
        const int v = px[(std::size_t(kH - 1 - y) * kW + std::size_t(x)) * 4];
        if (std::abs(v - background) > 25 && v < 230) ++blurred;
    }
    return blurred;
}

TEST_F(RendererTest, LargeTextIsAsCrispAsSmallTextAndOutlinesSurroundIt) {
    UiDrawList ui;
    ui.AddText("I", {0, 0}, {float(kW), float(kH)}, 200, {1, 1, 1, 1});
    const auto big = Frame(&ui);
    // Across the stem of a 200-pixel "I": each edge is about one pixel of blend, as at small sizes.
    EXPECT_LE(BlurredPixels(big, kH / 2), 4);
    int ink = 0;
    for (int x = 0; x < kW; ++x) ink += At(big, x, kH / 2).r > 200 ? 1 : 0;
    EXPECT_GT(ink, 15) << "the stem is drawn";

    ui.Clear();
    ui.AddText("I", {0, 0}, {float(kW), float(kH)}, 200, {1, 1, 1, 1}, TextAlign::Center, TextVAlign::Middle,
               {1, 0, 0, 1});
    const auto outlined = Frame(&ui);
    int red = 0, white = 0;
    for (int x = 0; x < kW; ++x) {
        const Rgb p = At(outlined, x, kH / 2);
        red += p.r > 200 && p.g < 60 ? 1 : 0;
        white += p.r > 200 && p.g > 200 ? 1 : 0;
    }
    EXPECT_GE(red, 10) << "an outline on both sides of the stem";
    EXPECT_NEAR(white, ink, 2) << "the glyph itself unchanged";
}

}  // namespace
