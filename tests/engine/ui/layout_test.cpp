/*
 * Checks how anchors, pivots, sizes and scale turn into screen pixels, and which items the draw
 * list then holds. The tests build a tree of rectangles on the fixture's canvas, change one input
 * such as the screen size, the insets or the scale, and read the result back. Most read it
 * straight after the setter, while the row stack needs a step of the world first. The draw list
 * tests call CollectDrawList and compare items by index, so the order in which objects are created
 * and nested is part of what they check. Screen coordinates start at the bottom left, with y going
 * up.
 */
#include "case_name.h"
#include "engine/ui/conversions.h"
#include "engine/ui/opacity.h"
#include "engine/ui/row_stack.h"
#include "engine/ui/safe_area.h"
#include "ui_fixture.h"

#include <vector>

namespace {

using engine::ui::Rect;
using ui_test::UiFixture;

// Takes the bottom-left corner and the size, both in pixels, with a tolerance of a thousandth of a
// pixel for rounding in the transforms.
void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 size, const char* what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(r.size.y, size.y, 1e-3f) << what;
}

using UiLayout = UiFixture;

TEST_F(UiLayout, RectanglesFollowAnchorsPivotAndScaleFactor) {
    canvas.SetScaleFactor(2.0f);  // canvas: 200 x 400 units over 400 x 800 pixels
    EXPECT_EQ(canvas.size(), glm::vec2(200, 400));
    // bottom-left corner anchor, pivot at its own bottom-left, 10 units in
    auto& corner = AddRect(canvasObject, "corner", {50, 20}, {10, 10}, {0, 0});
    // The pivot is the point of the rectangle that the offset places. With it at the bottom-left,
    // the 10-unit offset becomes 20 pixels at scale 2, and the 50 x 20 size becomes 100 x 40.
    corner.SetPivot({0, 0});
    ExpectRect(corner.screenRect(), {20, 20}, {100, 40}, "corner");
    // stretched across the top with 5-unit insets, 30 high
    auto& bar = AddRect(canvasObject, "bar", {-10, 30}, {0, 0}, {0, 1});
    // Once the anchors differ along x, the width given is added to the anchored span instead of
    // being the width itself: 200 - 10 = 190 units, or 380 pixels. The y anchors still coincide,
    // so 30 stays the height.
    bar.SetAnchorMax({1, 1});
    bar.SetPivot({0.5f, 1});
    ExpectRect(bar.screenRect(), {10, 740}, {380, 60}, "bar");
    EXPECT_EQ(bar.size(), glm::vec2(190, 30));
    // a child of the bar, centred, under a placement scale (tweened panels)
    auto& dot = AddRect(bar.object(), "dot", {10, 10});
    // Scaling works about the pivot, here the top centre of the bar at (200, 800). The bar's
    // centre lay 30 pixels below it and now lies 15 below, at y = 785. The dot shrinks from 20 to
    // 10 pixels, so its corner is at (195, 780).
    bar.placement().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(dot.screenRect(), {195, 780}, {10, 10}, "dot under a half-scaled parent");
}

TEST_F(UiLayout, ScreenResizeAndParentChangesRelayTheTree) {
    auto& bar = AddRect(canvasObject, "bar", {0, 100}, {0, 0}, {0, 0});
    bar.SetAnchorMax({1, 0});
    bar.SetPivot({0, 0});
    // Anchored to the bar's top-right corner with its pivot at its own centre, so it follows that
    // corner: with the bar 1000 x 100, its centre is at (1000, 100) and its minimum at (990, 90).
    auto& knob = AddRect(bar.object(), "knob", {20, 20}, {0, 0}, {1, 1});
    ui.SetScreenSize({1000, 500});
    ExpectRect(bar.screenRect(), {0, 0}, {1000, 100}, "bar after resize");
    ExpectRect(knob.screenRect(), {990, 90}, {20, 20}, "knob after resize");
    // The knob itself is not touched. Its rectangle has to follow because the parent's size
    // changed.
    bar.SetSizeDelta({0, 200});
    ExpectRect(knob.screenRect(), {990, 190}, {20, 20}, "knob after the bar grew");
}

TEST_F(UiLayout, ARectangleUnderAnInactiveParentIsLaidOutWithTheCanvas) {
    // Built the way a scene is: fields first, handlers when the construction scope closes.
    testing_support::TestWorld w;
    // The screen size is set before anything is built, so the canvas has a size to lay out against
    // when the scope closes.
    w.world.System<engine::ui::UiSystem>().SetScreenSize({400, 800});
    engine::ui::UiRect* inner = nullptr;
    {
        engine::World::ConstructionScope scope(w.world);
        auto& c = w.Create("Canvas");
        c.AddComponent<engine::ui::Canvas>();
        auto& panel = w.Create("Panel", &c);
        panel.AddComponent<engine::ui::UiRect>();
        // Deactivated while the scope is still open, and before the child exists, so the inner
        // rectangle is never under an active panel.
        panel.SetActive(false);
        auto& o = w.Create("Inner", &panel);
        inner = &o.AddComponent<engine::ui::UiRect>();
    }
    // Read after the scope has closed. The default 100 x 100 rectangle is centred in the panel,
    // which is centred on the 400 x 800 screen: 200 - 50 = 150 and 400 - 50 = 350.
    ExpectRect(inner->screenRect(), {150, 350}, {100, 100}, "inner");
}

TEST_F(UiLayout, ARectangleInsideTheSafeAreaKeepsOutOfTheInsetsAtAnyScale) {
    canvas.SetScaleFactor(2.0f);  // insets are pixels, the layout canvas units
    auto& corner = AddRect(canvasObject, "corner", {20, 10}, {5, -5}, {0, 1});
    corner.SetPivot({0, 1});
    corner.SetInsideSafeArea(true);
    auto& bar = AddRect(canvasObject, "bar", {0, 10}, {0, 0}, {0, 0});  // stretched along the bottom
    bar.SetAnchorMax({1, 0});
    bar.SetPivot({0.5f, 0});
    bar.SetInsideSafeArea(true);
    auto& plain = AddRect(canvasObject, "plain", {20, 10}, {0, 0}, {0, 1});
    plain.SetPivot({0, 1});
    // The offset of (5, -5) units is 10 pixels at scale 2, so the top edge is at 790 and the
    // bottom, 20 pixels lower, at 770.
    ExpectRect(corner.screenRect(), {10, 770}, {40, 20}, "no insets: as any rectangle");

    // The corner moves by the insets in pixels, 40 right and 100 down, from (10, 770) to (50,
    // 670). The bar loses the left inset from its width, 400 - 40 = 360, and rises by the bottom
    // inset.
    ui.SetSafeInsets({.left = 40, .bottom = 20, .right = 0, .top = 100});  // a notch at the top, a bar below
    ExpectRect(corner.screenRect(), {50, 670}, {40, 20}, "moved in from the notch, its offset kept");
    ExpectRect(bar.screenRect(), {40, 20}, {360, 20}, "stretched over the safe width only");
    ExpectRect(plain.screenRect(), {0, 780}, {40, 20}, "a rectangle not marked stays where it was");

    ui.SetScreenSize({800, 400});  // turned to landscape with the same insets
    ExpectRect(corner.screenRect(), {50, 270}, {40, 20}, "after a resize");
    // The insets stay 40 and 100 pixels while the offset shrinks to 2.5: x = 40 + 2.5, and the
    // bottom is 400 - 100 - 2.5 - 5 = 292.5. Insets treated as canvas units would shrink with the
    // scale and fail here.
    canvas.SetScaleFactor(0.5f);
    ExpectRect(corner.screenRect(), {42.5f, 292.5f}, {10, 5}, "after a change of scale");

    // Together the insets take 1000 pixels of an 800-pixel screen, so the width has to stop at 0.
    // The height of 10 units is not affected.
    ui.SetSafeInsets({.left = 500, .bottom = 0, .right = 500, .top = 0});  // insets that meet
    EXPECT_EQ(bar.size(), glm::vec2(0.0f, 10.0f)) << "no width left, never a negative one";
}

TEST_F(UiLayout, ARowStackMakesRoomForLargerTextAndSkipsHiddenRows) {
    auto& column = AddRect(canvasObject, "column", {200, 10}, {0, 0}, {0, 1});
    column.SetPivot({0, 1});
    std::vector<engine::ui::UiRect*> rows;
    for (const char* name : {"first", "second", "third"}) {
        auto& row = AddRect(column.object(), name, {100, 20}, {0, 0}, {0, 1});
        row.SetPivot({0, 1});
        rows.push_back(&row);
    }
    auto& stack = column.object().AddComponent<engine::ui::RowStack>();
    for (auto* row : rows) stack.Rows.push_back(engine::HandleTo(row));
    stack.Top = 5;
    stack.Gap = 2;
    stack.FitHeight = true;
    // The stack arranges its rows during a step, not when its fields are set, so each change below
    // needs a step before the rows are read.
    t.Step(1);
    // Top 5, then the first row's 20 and the gap of 2 give 27, negative because y goes up. The
    // third row starts at 49 and ends at 69, which becomes the column's height in place of its
    // initial 10.
    EXPECT_EQ(rows[1]->anchoredPosition().y, -27.0f) << "under the first row and the gap";
    EXPECT_EQ(column.size().y, 69.0f) << "from the top edge to the last row";

    ui.SetTextScale(1.5f);
    rows[1]->object().SetActive(false);
    t.Step(1);
    EXPECT_EQ(rows[0]->size().y, 30.0f) << "as designed, times the text size";
    // The first row is now 30 high. The expected 38 is 5 + 30 + 3, so the gap grows with the text
    // size (2 x 1.5) while Top does not. The hidden row takes its gap away with it, and the column
    // ends at 38 + 30 = 68.
    EXPECT_EQ(rows[2]->anchoredPosition().y, -38.0f) << "straight under the first: the hidden row takes no room";
    EXPECT_EQ(column.size().y, 68.0f);
    EXPECT_EQ(rows[2]->size().x, 100.0f) << "the width is the row's own";
}

TEST_F(UiLayout, ScreenToLocalAndBack) {
    auto& r = AddRect(canvasObject, "r", {100, 50}, {50, 0});
    r.SetPivot({0, 0});
    canvas.SetScaleFactor(2.0f);
    // pivot at canvas (0 + 50, 0) from the centre (200, 400) in pixels: x = 200 + 100
    const glm::vec2 pivotOnScreen = engine::ui::WorldToScreenPoint(nullptr, r.placement().position());
    EXPECT_NEAR(pivotOnScreen.x, 300.0f, 1e-3f);
    EXPECT_NEAR(pivotOnScreen.y, 400.0f, 1e-3f);
    glm::vec2 local;
    // Local points are in canvas units measured from the pivot: (320 - 300) / 2 = 10 and (410 -
    // 400) / 2 = 5.
    ASSERT_TRUE(engine::ui::ScreenPointToLocalPointInRectangle(r, {320, 410}, nullptr, local));
    EXPECT_NEAR(local.x, 10.0f, 1e-3f);
    EXPECT_NEAR(local.y, 5.0f, 1e-3f);
    // Turned a quarter about y, the rectangle's plane runs parallel to the ray through the screen
    // point, so the conversion has to report failure.
    r.placement().SetLocalEulerAngles({0, 90, 0});  // edge-on: no point of its plane
    EXPECT_FALSE(engine::ui::ScreenPointToLocalPointInRectangle(r, {320, 410}, nullptr, local));
}

// A camera that shows the canvas shifted by (1000, 0) pixels: conversions must go through it.
struct ShiftedCamera : engine::ui::UiCamera {
    glm::vec2 WorldToScreenPoint(const glm::vec3& w) const override { return {w.x + 1000.0f, w.y}; }
    // Undoes the shift of WorldToScreenPoint, and must keep doing so if that changes. The ray
    // starts at z = -10 and runs towards +z, so it meets the canvas that PlaceCanvas puts at z =
    // 5.
    engine::ui::Ray ScreenPointToRay(const glm::vec2& s) const override {
        return {{s.x - 1000.0f, s.y, -10.0f}, {0, 0, 1}};
    }
    void PlaceCanvas(engine::Placement& p, const glm::vec2& screen, float scale) const override {
        p.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 5.0f});
        p.SetLocalScale({scale, scale, 1});
    }
};

TEST_F(UiLayout, ACameraSpaceCanvasConvertsThroughItsCamera) {
    auto& r = AddRect(canvasObject, "r", {100, 100});
    // Setting a camera is not enough: conversions use it once the render mode is also
    // ScreenSpaceCamera.
    canvas.SetWorldCamera(std::make_shared<ShiftedCamera>());
    EXPECT_EQ(canvas.conversionCamera(), nullptr) << "an overlay ignores the camera";
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    ASSERT_NE(canvas.conversionCamera(), nullptr);
    // Without the camera the centred rectangle would start at (150, 350). The 1000 added to x
    // shows that the conversion went through it.
    ExpectRect(r.screenRect(), {1150, 350}, {100, 100}, "through the camera");
    EXPECT_EQ(ui.RaycastTop({1200, 400}), nullptr) << "no graphic: not a target";
    r.object().AddComponent<engine::ui::Image>();
    // The hit test takes the shift into account too: the point that hits is the shifted centre,
    // and the unshifted (200, 400) below finds nothing.
    EXPECT_EQ(ui.RaycastTop({1200, 400}), &r);
    EXPECT_EQ(ui.RaycastTop({200, 400}), nullptr);
}

using UiDrawList = UiFixture;

TEST_F(UiDrawList, GraphicsInDrawOrderWithTheirScreenRectangles) {
    canvas.SetScaleFactor(2.0f);
    auto& back = AddRect(canvasObject, "back", {100, 20});
    auto& bar = back.object().AddComponent<engine::ui::Image>();
    bar.SetType(engine::ui::ImageType::Filled);
    bar.SetFillAmount(1.5f);  // clamped
    bar.SetSprite(engine::ui::SpriteShape::RoundedRect);
    bar.SetColor({1, 0, 0, 1});
    auto& text = AddRect(back.object(), "text", {100, 20});
    text.object().AddComponent<engine::ui::Label>().SetText("Fight!");
    auto& hidden = AddRect(canvasObject, "hidden", {10, 10});
    hidden.object().AddComponent<engine::ui::Image>();
    hidden.object().SetActive(false);
    auto& overlay = t.Create("Top");
    // Created last but drawn first, because a lower sorting order comes before the fixture's
    // canvas. That makes the circle item 0.
    overlay.AddComponent<engine::ui::Canvas>().SetSortingOrder(-1);  // drawn first
    AddRect(overlay, "under", {10, 10})
        .object()
        .AddComponent<engine::ui::Image>()
        .SetSprite(engine::ui::SpriteShape::Circle);

    std::vector<engine::ui::UiDrawItem> items;
    ui.CollectDrawList(items);
    // Four graphics exist, and the one on the inactive object is left out. Asserted before
    // indexing, since the checks below read up to items[2].
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].sprite, engine::ui::SpriteShape::Circle);
    EXPECT_EQ(items[1].kind, engine::ui::UiDrawItem::Kind::Image);
    EXPECT_FLOAT_EQ(items[1].fillAmount, 1.0f);
    EXPECT_EQ(items[1].color, (engine::Color{1, 0, 0, 1}));
    ExpectRect(items[1].screenRect, {100, 380}, {200, 40}, "bar");
    EXPECT_EQ(items[2].kind, engine::ui::UiDrawItem::Kind::Label);
    EXPECT_EQ(*items[2].text, "Fight!");
    EXPECT_FLOAT_EQ(items[2].fontSizePixels, 72.0f) << "36 canvas units at scale 2";
}

}  // namespace

namespace {

struct ScaleCase {
    const char* name;
    glm::vec2 screen;
    float matchHeight;
    float scale;
    // Zero sets no floor, so cases that leave it out test the computed scale alone.
    float minScale = 0.0f;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

struct CanvasScale : UiFixture, ::testing::WithParamInterface<ScaleCase> {};

// A layout designed for a 1080 x 1920 portrait phone on other screens.
TEST_P(CanvasScale, FollowsTheScreenFromTheReferenceSize) {
    const ScaleCase& c = GetParam();
    canvas.SetReferenceSize({1080, 1920}, c.matchHeight);
    canvas.SetMinScaleFactor(c.minScale);
    // Set last, so the scale is worked out from the case's screen with the reference size and the
    // floor already in place.
    ui.SetScreenSize(c.screen);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    // The canvas size is the screen in canvas units: 1280 pixels at a scale of 2/3 make 1920
    // units.
    EXPECT_NEAR(canvas.size().x, c.screen.x / c.scale, 1e-2f);
    // The centre pivot sits on the screen's top-right corner, so half of the square lies off the
    // screen. At scale 0.375 it is 37.5 pixels wide and starts 18.75 before the corner.
    auto& corner = AddRect(canvasObject, "corner", {100, 100}, {0, 0}, {1, 1});
    ExpectRect(corner.screenRect(), c.screen - glm::vec2(50 * c.scale), glm::vec2(100 * c.scale), "top-right");
}

// The width ratio and the height ratio are blended as powers, not averaged. For 1280 x 720 they
// are 1.185 and 0.375, and at 0.5 the scale is the square root of their product, 2/3. The 480 x
// 360 window would come to about 0.29, so its floor of 0.4 applies.
INSTANTIATE_TEST_SUITE_P(
    Ui, CanvasScale,
    ::testing::Values(ScaleCase{"Reference", {1080, 1920}, 0.5f, 1.0f},
                      ScaleCase{"SmallerPhone", {540, 960}, 0.5f, 0.5f},
                      ScaleCase{"DesktopGeometricMean", {1280, 720}, 0.5f, 2.0f / 3.0f},
                      ScaleCase{"DesktopWidthKept", {1280, 720}, 0.0f, 1280.0f / 1080.0f},
                      ScaleCase{"DesktopHeightKept", {1280, 720}, 1.0f, 0.375f},
                      ScaleCase{"SmallWindowAtItsFloor", {480, 360}, 0.5f, 0.4f, 0.4f},
                      ScaleCase{"AFloorBelowTheScaleChangesNothing", {1280, 720}, 0.5f, 2.0f / 3.0f, 0.4f}),
    testing_support::CaseName());

TEST_F(UiDrawList, OpacityFadesEverythingBelowItAndNestedOnesMultiply) {
    auto& panel = AddRect(canvasObject, "panel", {100, 40});
    panel.object().AddComponent<engine::ui::Image>().SetColor({0, 0, 1, 0.8f});
    auto& row = AddRect(panel.object(), "row", {100, 20});
    row.object().AddComponent<engine::ui::Label>().SetText("1 - Ada");
    auto& mark = AddRect(row.object(), "mark", {10, 10});
    mark.object().AddComponent<engine::ui::Image>();
    auto& beside = AddRect(canvasObject, "beside", {10, 10});
    beside.object().AddComponent<engine::ui::Image>();
    // Added after the graphics exist, so the fade has to reach what is already in the tree. Alphas
    // multiply down the tree: 0.8 x 0.5 = 0.4 for the panel, and 1 x 0.5 x 0.5 = 0.25 for the
    // row's text and mark.
    panel.object().AddComponent<engine::ui::Opacity>().SetAlpha(0.5f);
    row.object().AddComponent<engine::ui::Opacity>().SetAlpha(0.5f);

    std::vector<engine::ui::UiDrawItem> items;
    ui.CollectDrawList(items);
    // The order is parent before child and then the next sibling: panel, row, mark, beside.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f) << "the panel's own colour, halved";
    EXPECT_FLOAT_EQ(items[1].color.a, 0.25f) << "the row's text, under both";
    EXPECT_FLOAT_EQ(items[2].color.a, 0.25f) << "a mark on the row, whatever colour it set";
    EXPECT_FLOAT_EQ(items[3].color.a, 1.0f) << "a sibling of the panel is not faded";
    EXPECT_EQ(items[0].color.b, 1.0f) << "only the alpha changes";
}

TEST_F(UiDrawList, AConstantScaleFactorIsKeptWithoutAReferenceSize) {
    canvas.SetScaleFactor(2.0f);
    ui.SetScreenSize({1000, 500});
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    EXPECT_EQ(canvas.size(), glm::vec2(500, 250));
}

}  // namespace

namespace {

TEST_F(UiDrawList, LabelsInTheWorldComeFirstAtTheirWorldPoint) {
    auto& inCanvas = AddRect(canvasObject, "text", {100, 20});
    inCanvas.object().AddComponent<engine::ui::Label>().SetText("HUD");
    auto& character = t.Create("Character");
    character.placement().SetPosition({1, 2, 3});
    auto& tag = t.Create("NickName", &character);
    tag.placement().SetLocalPosition({0, 2.5f, 0});
    // No canvas lies above this label, which makes it world-anchored: it reports its object's
    // world position, (1, 2, 3) + (0, 2.5, 0), and comes before the canvas label although that was
    // created first.
    auto& nick = tag.AddComponent<engine::ui::Label>();
    nick.SetText("Bolt");
    nick.SetFontSize(28);

    std::vector<engine::ui::UiDrawItem> items;
    ui.CollectDrawList(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].worldAnchored);
    EXPECT_EQ(*items[0].text, "Bolt");
    EXPECT_EQ(items[0].worldPoint, glm::vec3(1, 4.5f, 3));
    EXPECT_FLOAT_EQ(items[0].fontSizePixels, 28.0f) << "pixels, whatever the canvases' scale";
    EXPECT_FALSE(items[1].worldAnchored);
    EXPECT_EQ(*items[1].text, "HUD");

    character.SetActive(false);
    // The same vector is passed again without being cleared. The size of 1 shows that the list is
    // refilled rather than appended to.
    ui.CollectDrawList(items);
    EXPECT_EQ(items.size(), 1u) << "hidden with its character";
    character.SetActive(true);
    // No step is run before collecting, so a destroyed label must leave the draw list at once.
    t.world.Destroy(tag);
    ui.CollectDrawList(items);
    EXPECT_EQ(items.size(), 1u) << "gone once destroyed";
}

}  // namespace
