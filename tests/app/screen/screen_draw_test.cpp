// The user interface drawn over a frame: widgets of a canvas (a filled bar, a circle, a label)
// come out as pixels where their rectangles lie, scaled from the canvas's reference screen to
// the render target. Offscreen (surfaceless EGL + a framebuffer object); skipped without GL.

#include "engine/render/headless_context.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "screen_ui.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::UiRect;

constexpr int kW = 320, kH = 240;

struct Rgb {
    int r, g, b;
};

class ScreenDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        auto ctx = engine::render::HeadlessContext::Create();
        if (!ctx) GTEST_SKIP() << ctx.error().message;
        context = std::move(*ctx);
        auto r = engine::render::Renderer::Create(context->gl(), GA_TEST_FONT);
        ASSERT_TRUE(r) << r.error().message;
        renderer = std::move(*r);
        ASSERT_TRUE(renderer->UseOffscreenTarget(kW, kH));
    }
    void TearDown() override {
        if (auto* rs = t.world.FindSystem<engine::render::RenderSystem>()) rs->Attach(nullptr);
        renderer.reset();
    }

    UiRect& Rect(engine::SceneObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 at) {
        auto& r = t.Create(name, &parent).AddComponent<UiRect>();
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetPivot(pivot);
        r.SetSizeDelta(sizeDelta);
        r.SetAnchoredPosition(at);
        return r;
    }
    // y up, as screen space counts it.
    static Rgb At(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = (std::size_t(kH - 1 - y) * kW + std::size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static bool Near(Rgb c, Rgb want, int tolerance = 8) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
               std::abs(c.b - want.b) <= tolerance;
    }

    testing_support::TestWorld t;
    std::unique_ptr<engine::render::HeadlessContext> context;
    std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(ScreenDraw, CanvasWidgetsAppearScaledToTheTarget) {
    auto& ui = t.world.System<engine::ui::UiSystem>();
    {
        engine::World::ConstructionScope scope(t.world);
        auto& root = t.Create("Canvas");
        // Designed for 640 x 480: drawn at half size on the 320 x 240 target.
        root.AddComponent<engine::ui::Canvas>().SetReferenceSize({640, 480});
        // A loading bar along the bottom, 20 units in from each side, half filled.
        auto& back = Rect(root, "Back", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 40}, {0, 20});
        back.object().AddComponent<engine::ui::Image>().SetColor({0.2f, 0.2f, 0.2f, 1});
        auto& fill = Rect(back.object(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& bar = fill.object().AddComponent<engine::ui::Image>();
        bar.SetColor({1, 0, 0, 1});
        bar.SetType(engine::ui::ImageType::Filled);
        bar.SetFillAmount(0.5f);
        // A circle in the middle.
        auto& dot = Rect(root, "Dot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
        auto& circle = dot.object().AddComponent<engine::ui::Image>();
        circle.SetColor({0, 0, 1, 1});
        circle.SetSprite(engine::ui::SpriteShape::Circle);
        // A label in the top-left corner, and a hidden image over the circle.
        auto& text = Rect(root, "Text", {0, 1}, {0, 1}, {0, 1}, {300, 80}, {0, 0});
        auto& label = text.object().AddComponent<engine::ui::Label>();
        label.SetText("WWW");
        label.SetFontSize(60);
        label.SetAlignment(engine::ui::TextAlignment::Left);
        auto& hidden = Rect(root, "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {0, 0});
        hidden.object().AddComponent<engine::ui::Image>().SetColor({1, 1, 0, 1});
        hidden.object().SetActive(false);
    }
    auto& rs = t.world.System<engine::render::RenderSystem>();
    rs.Attach(renderer.get());
    app::AddUiDrawing(rs, ui);
    t.Step();
    EXPECT_EQ(ui.screenSize(), glm::vec2(kW, kH)) << "the user interface follows the target";
    const auto px = renderer->ReadPixels();

    const Rgb sky = At(px, 300, 120);
    EXPECT_FALSE(Near(sky, {255, 0, 0}) || Near(sky, {0, 0, 255})) << "nothing drawn at the right edge";
    // The bar spans x 10..310, y 10..30 in pixels; its left half is filled.
    EXPECT_TRUE(Near(At(px, 20, 20), {255, 0, 0}));
    EXPECT_TRUE(Near(At(px, 155, 20), {255, 0, 0}));
    EXPECT_TRUE(Near(At(px, 165, 20), {51, 51, 51})) << "the unfilled half shows the background";
    EXPECT_TRUE(Near(At(px, 300, 20), {51, 51, 51}));
    EXPECT_FALSE(Near(At(px, 5, 20), {51, 51, 51})) << "20 units of margin are 10 pixels";
    EXPECT_FALSE(Near(At(px, 20, 33), {255, 0, 0}));
    // The circle: 50 pixels across at the centre, round (its box's corners stay clear).
    EXPECT_TRUE(Near(At(px, 160, 120), {0, 0, 255})) << "the inactive image is not drawn";
    EXPECT_TRUE(Near(At(px, 160, 142), {0, 0, 255}));
    EXPECT_TRUE(Near(At(px, 137, 97), sky)) << "outside the circle, inside its box";
    // The label: 30-pixel text near the top-left corner, nothing of it below its rectangle.
    int white = 0, whiteBelow = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 150; ++x) {
            if (!Near(At(px, x, y), {255, 255, 255}, 40)) continue;
            (y >= 200 ? white : whiteBelow) += 1;
        }
    EXPECT_GT(white, 100);
    EXPECT_EQ(whiteBelow, 0);
}

}  // namespace

namespace {

// What the renderer is handed, without a GL context.
TEST(UiDrawItems, ShapesFillsAndLinesReachTheDrawList) {
    const std::string text = "first\nsecond";
    std::vector<engine::ui::UiDrawItem> items(3);
    items[0].kind = engine::ui::UiDrawItem::Kind::Image;
    items[0].screenRect = {{10, 20}, {100, 40}};
    items[0].color = {1, 0, 0, 1};
    items[0].sprite = engine::ui::SpriteShape::RoundedRect;
    items[0].cornerRadiusPixels = 6;
    items[0].imageType = engine::ui::ImageType::Filled;
    items[0].fillAmount = 0.25f;
    items[1] = items[0];
    items[1].color.a = 0;  // invisible: left out
    items[2].kind = engine::ui::UiDrawItem::Kind::Label;
    items[2].screenRect = {{0, 0}, {200, 100}};
    items[2].color = {1, 1, 1, 1};
    items[2].text = &text;
    items[2].fontSizePixels = 20;
    items[2].alignment = engine::ui::TextAlignment::Right;

    engine::render::UiDrawList list;
    app::AppendUiDrawItems(items, list);
    ASSERT_EQ(list.items().size(), 3u) << "one quad, two lines";
    const engine::render::UiQuad& q = list.quad(0);
    EXPECT_EQ(q.min, glm::vec2(10, 20));
    EXPECT_EQ(q.max, glm::vec2(110, 60));
    EXPECT_EQ(q.shape, engine::render::UiShape::RoundedRectangle);
    EXPECT_EQ(q.cornerRadius, 6.0f);
    EXPECT_EQ(q.fill, engine::render::UiFill::Horizontal);
    EXPECT_EQ(q.fillAmount, 0.25f);
    // Two lines of 24 pixels (1.2 x the font size), centred as a block: 26..50 and 50..74.
    const engine::render::UiText& first = list.text(list.items()[1].index);
    const engine::render::UiText& second = list.text(list.items()[2].index);
    EXPECT_EQ(list.chars(first), "first");
    EXPECT_EQ(list.chars(second), "second");
    EXPECT_FLOAT_EQ(first.min.y, 50.0f);
    EXPECT_FLOAT_EQ(first.max.y, 74.0f);
    EXPECT_FLOAT_EQ(second.min.y, 26.0f);
    EXPECT_EQ(second.align, engine::render::TextAlign::Right);
    EXPECT_EQ(second.max.x, 200.0f);

    // A label in the world: one line on its world point, placed by the renderer's camera.
    items.resize(1);
    items[0] = engine::ui::UiDrawItem{};
    items[0].kind = engine::ui::UiDrawItem::Kind::Label;
    items[0].text = &text;
    items[0].fontSizePixels = 30;
    items[0].worldAnchored = true;
    items[0].worldPoint = {1, 2, 3};
    list.Clear();
    app::AppendUiDrawItems(items, list);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_TRUE(list.text(0).worldAnchored);
    EXPECT_EQ(list.text(0).worldPoint, glm::vec3(1, 2, 3));
    EXPECT_EQ(list.text(0).pixelHeight, 30.0f);
}

}  // namespace
