/*
 * Drives the floating joystick with made-up fingers and checks its input, its base and its knob.
 * Most tests build a rig, step once so that the stick starts, then send down, drag and up events
 * for a pointer id and read the result straight away. The rig's base has a radius of 100 canvas
 * units, so at scale 1 an offset of 50 pixels is an input of 0.5. The last group works on data
 * instead: it writes a small template to a scratch folder, loads it and compares the error
 * messages.
 */
#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/ui_system.h"
#include "game/joystick/floating_joystick.h"
#include "joystick_rig.h"
#include "scratch_dir.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using engine::ui::UiRect;
using testing_support::JoystickRig;

// Compares each axis within 1e-4, enough for float rounding. `what` names the case, since many
// checks share a loop.
void ExpectVec(glm::vec2 got, glm::vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

const glm::vec2 kPress{500, 400};  // screen pixels inside the touch area

// Inheriting the rig lets a test call Build, Down, Drag and Up directly. Build is left to the
// test, as the scale and the canvas differ between tests.
struct FloatingJoystickTest : ::testing::Test, JoystickRig {};

TEST_F(FloatingJoystickTest, StartHidesTheBaseAndCentresTheKnob) {
    Build();
    t.Step();
    EXPECT_FALSE(base->object().activeSelf());
    EXPECT_EQ(knob->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(knob->pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(base->pivot(), glm::vec2(0.5f, 0.5f));
}

TEST_F(FloatingJoystickTest, ATapShowsTheBaseUnderTheFingerAndLeavesNoInput) {
    Build();
    t.Step();
    Down(0, kPress);
    EXPECT_TRUE(stick->IsPressed);
    EXPECT_TRUE(base->object().activeSelf());
    const engine::ui::Rect r = base->screenRect();
    ExpectVec(r.center(), kPress, "the base is centred under the finger");
    // The base is placed under the finger before the offset is measured, so the touch point itself
    // gives zero input.
    ExpectVec(Input(), {0, 0}, "input at the touch point");
    Up(0, kPress);
    EXPECT_FALSE(stick->IsPressed);
    EXPECT_FALSE(base->object().activeSelf());
    ExpectVec(Input(), {0, 0}, "after the tap");
}

TEST_F(FloatingJoystickTest, DragCases) {
    struct Case {
        const char* what;
        float deadZone;
        AxisOptions axes;
        float handleRange;
        glm::vec2 offset;  // from the press, in radii
        glm::vec2 input;
        // This is input * 100 * handleRange. In the second case an offset of (3, 4) is cut to unit
        // length (0.6, 0.8), and a range of 0.5 puts the knob at (30, 40).
        glm::vec2 knob;  // anchored position, canvas units
    };
    const Case cases[] = {
        {"inside the base", 0, AxisOptions::Both, 1, {0.3f, -0.4f}, {0.3f, -0.4f}, {30, -40}},
        {"beyond the radius: unit length", 0, AxisOptions::Both, 0.5f, {3, 4}, {0.6f, 0.8f}, {30, 40}},
        {"inside the dead zone", 0.2f, AxisOptions::Both, 1, {0.15f, 0}, {0, 0}, {0, 0}},
        {"on the dead zone's edge", 0.2f, AxisOptions::Both, 1, {0.2f, 0}, {0, 0}, {0, 0}},
        {"past the dead zone: not rescaled", 0.2f, AxisOptions::Both, 1, {0.5f, 0}, {0.5f, 0}, {50, 0}},
        {"horizontal only, dragged up", 0, AxisOptions::Horizontal, 1, {0, 0.7f}, {0, 0}, {0, 0}},
        {"vertical only, dragged diagonally", 0, AxisOptions::Vertical, 1, {0.5f, 0.5f}, {0, 0.5f}, {0, 50}},
        {"negative designer values act as their absolute", -0.2f, AxisOptions::Both, -1, {0.1f, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        // Each case gets a rig of its own because the designer values are set before the first
        // step, and so that no press carries over into the next case.
        JoystickRig f;
        f.Build();
        f.stick->deadZone = c.deadZone;
        f.stick->handleRange = c.handleRange;
        f.stick->axisOptions = c.axes;
        f.t.Step();
        f.Down(0, kPress);
        f.Drag(0, kPress + c.offset * 100.0f);
        ExpectVec(f.Input(), c.input, c.what);
        ExpectVec(f.knob->anchoredPosition(), c.knob, std::string(c.what) + ": knob");
        // The accessors give absolute values. In the last case -0.2 acts as a dead zone of 0.2,
        // which swallows the offset of 0.1.
        EXPECT_GE(f.stick->DeadZone(), 0.0f);
        EXPECT_GE(f.stick->HandleRange(), 0.0f);
    }
}

TEST_F(FloatingJoystickTest, TheCanvasScaleFactorDividesThePixelOffset) {
    Build(2.0f);  // radius 100 units = 200 pixels
    t.Step();
    Down(0, kPress);
    // 100 pixels at scale 2 are 50 canvas units, half of the radius of 100.
    Drag(0, kPress + glm::vec2(100, 0));
    ExpectVec(Input(), {0.5f, 0}, "half a radius");
}

TEST_F(FloatingJoystickTest, SnappingWithOpenBoundaries) {
    Build();
    t.Step();
    stick->snapX = true;
    stick->snapY = true;
    // Gives an offset at an angle counted clockwise from straight up, hence sine for x and cosine
    // for y. At 90 degrees it points right.
    auto at = [](double degreesFromUp, double length = 0.8) {
        const double r = degreesFromUp * 3.14159265358979323846 / 180.0;
        return glm::vec2(static_cast<float>(std::sin(r) * length), static_cast<float>(std::cos(r) * length));
    };
    struct Case {
        const char* what;
        glm::vec2 offset;
        glm::vec2 snapped;
    };
    // The boundary angles belong to the diagonals: 22.5 and 67.5 both give (1, 1), while 67.51
    // already gives plain right. The sectors for a single axis are therefore open at both ends.
    const Case cases[] = {
        {"mostly up", {0.3f, 0.9f}, {0, 1}},      {"mostly right", {0.9f, 0.3f}, {1, 0}},
        {"just inside 22.5", at(22.49), {0, 1}},  {"exactly 22.5", at(22.5), {1, 1}},
        {"exactly 67.5", at(67.5), {1, 1}},       {"just past 67.5", at(67.51), {1, 0}},
        {"exactly 112.5", at(112.5), {1, -1}},    {"exactly 157.5", at(157.5), {1, -1}},
        {"just past 157.5", at(157.51), {0, -1}}, {"left and a little down", at(-100), {-1, 0}},
    };
    Down(0, kPress);
    for (const Case& c : cases) {
        Drag(0, kPress + c.offset * 100.0f);
        ExpectVec(Input(), c.snapped, c.what);
    }
    // Changed during the press, so the next drag has to pick it up. With both axes this offset,
    // about 6 degrees from up, would snap to (0, 1); with one axis the small x of 0.1 counts
    // alone.
    stick->axisOptions = AxisOptions::Horizontal;
    Drag(0, kPress + glm::vec2(0.1f, 0.9f) * 100.0f);
    ExpectVec(Input(), {1, 0}, "one axis: any non-zero value snaps to its sign");
}

TEST_F(FloatingJoystickTest, ResetWhilePressedKeepsThePress) {
    Build();
    t.Step();
    Down(0, kPress);
    Drag(0, kPress + glm::vec2(50, 0));
    stick->ResetJoystickPos();
    EXPECT_TRUE(stick->IsPressed);
    EXPECT_TRUE(base->object().activeSelf());
    ExpectVec(Input(), {0, 0}, "after the reset");
    EXPECT_EQ(knob->anchoredPosition(), glm::vec2(0, 0));
    // Still measured from the first press: 60 / 100 gives 0.6. Had the reset moved the origin to
    // the last finger position, this would be 0.1.
    Drag(0, kPress + glm::vec2(60, 0));
    ExpectVec(Input(), {0.6f, 0}, "the next drag");
}

TEST_F(FloatingJoystickTest, ASecondFingerNeitherMovesNorReleasesIt) {
    Build();
    t.Step();
    // Both rounds use the same rig, so the second also shows that the first release let go fully.
    // The negative id guards against taking ids below zero to mean "no finger".
    for (const int first : {2, engine::kMousePointer}) {  // a finger, or the mouse (a negative id)
        SCOPED_TRACE(first);
        Down(first, kPress);
        Drag(first, kPress + glm::vec2(40, 0));
        // Placed away from the first press, so that a base which followed this finger would show
        // up in the check of its centre.
        Down(7, {900, 200});  // also on the joystick's area
        Drag(7, {900, 300});
        ExpectVec(Input(), {0.4f, 0}, "the second finger's down and drag");
        ExpectVec(base->screenRect().center(), kPress, "the base stays under the first finger");
        Up(7, {900, 300});
        EXPECT_TRUE(stick->IsPressed) << "the second finger's up";
        Drag(first, kPress + glm::vec2(0, -50));
        ExpectVec(Input(), {0, -0.5f}, "the first finger still drives it");
        Up(first, kPress);
        EXPECT_FALSE(stick->IsPressed);
    }
}

TEST_F(FloatingJoystickTest, AFingerLiftedWhileDisabledDoesNotBlockTheNextPress) {
    Build();
    t.Step();
    Down(1, kPress);
    stick->SetEnabled(false);
    Up(1, kPress);  // not heard
    EXPECT_TRUE(stick->IsPressed) << "disabling clears nothing";
    stick->SetEnabled(true);
    // Finger 1's release was never heard, so the stick still counts as pressed. A new finger must
    // be able to take over all the same, or the stick would wait for an up event that has already
    // passed.
    Down(4, {800, 300});
    ExpectVec(base->screenRect().center(), {800, 300}, "a new finger takes it");
    Up(4, {800, 300});
    EXPECT_FALSE(stick->IsPressed);
}

TEST_F(FloatingJoystickTest, WithoutACanvasItLogsTheErrorAndStaysStill) {
    // Made before Build, so that it is listening when the stick starts and logs.
    engine::log::Capture log;
    Build(1.0f, false);
    t.Step();
    EXPECT_TRUE(log.contains("error: The Joystick is not placed inside a canvas"))
        << "the error level marks the line; the text is the game's own";
    // The handlers are called directly, so the check does not depend on a canvas to route the
    // events.
    stick->OnPointerDown({0, kPress, kPress, {}});
    stick->OnDrag({0, kPress + glm::vec2(50, 0), kPress, {}});
    ExpectVec(Input(), {0, 0}, "unusable, but no crash");
}

// Designer data: the base must be given and have a size.
class JoystickData : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& r = engine::data::Registry::Global();
        engine::ui::RegisterUiTypes(r);
        RegisterJoystickTypes(r);
        // The folder's name counts: the expected messages begin with "assets/ui.json". Its parent
        // is removed before and after each test, so no old template is loaded.
        root = testing_support::ScratchDir("joystick-data") / "assets";
        std::filesystem::remove_all(root.parent_path());
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root.parent_path()); }
    // Both arguments are pasted into the template as raw JSON. The comma before joystickFields is
    // already there, so an empty string would make the file invalid.
    std::vector<std::string> Load(const std::string& baseSize, const std::string& joystickFields) {
        // The stream is a temporary: it closes at the end of this statement, which puts the text
        // on disk before the database reads it.
        std::ofstream(root / "ui.json") << R"({"type": "Template", "root": {"name": "Canvas",
            "components": [{"type": "Canvas"}],
            "children": [{"name": "Joystick", "components": [{"type": "UiRect"},
                            {"type": "FloatingJoystick", )"
                                        << joystickFields << R"(}],
              "children": [{"name": "Base", "components": [{"type": "UiRect", "sizeDelta": )"
                                        << baseSize << R"(}],
                "children": [{"name": "Knob", "components": [{"type": "UiRect"}]}]}]}]}})";
        engine::data::AssetDatabase db(root);
        auto errors = db.LoadEverything();
        // The folder holds nothing but ui.json, so complaints that mention build.json are dropped
        // and the tests can count what is left.
        std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
        return errors;
    }
    std::filesystem::path root;
};

TEST_F(JoystickData, TheBaseMustBeGivenAndHaveASize) {
    // The paths start below the template's root, which is why "Canvas" is not part of them.
    const std::string ok = R"("background": "Joystick/Base", "handle": "Joystick/Base/Knob")";
    EXPECT_EQ(Load("[200, 200]", ok), std::vector<std::string>{});
    // One side of zero is enough to be refused, even with a width of 200. In the message,
    // components/1 is the joystick, as the UiRect before it has index 0.
    const auto zero = Load("[200, 0]", ok);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0],
              "assets/ui.json: /root/children/0/components/1/background: expected an object with a UiRect of "
              "non-zero width and height at \"Joystick/Base\", got \"Joystick/Base\"");
    const auto missing = Load("[200, 200]", R"("handle": "Joystick/Base/Knob")");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0],
              "assets/ui.json: /root/children/0/components/1/background: expected a path to the joystick's base (a "
              "UiRect)");
}

}  // namespace
