// The camera's view angles on screens of every shape: a kept horizontal angle widens the
// vertical one on narrow screens only. The view's handedness: whichever way the camera turns, its
// own right and up are the screen's right and up.

#include "engine/render/camera_view.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <ostream>

namespace {

// The horizontal angle a screen of `aspect` sees with a vertical angle of `vertical` degrees.
float Horizontal(float vertical, float aspect) {
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(vertical) * 0.5f) * aspect));
}

TEST(CameraView, KeepsItsHorizontalAngleOnNarrowScreens) {
    engine::render::CameraView view;
    view.verticalFovDegrees = 50.0f;
    view.minHorizontalFovDegrees = 84.0f;
    const float portrait = 1080.0f / 1920.0f, landscape = 1920.0f / 1080.0f;
    EXPECT_NEAR(Horizontal(view.VerticalFovFor(portrait), portrait), 84.0f, 1e-3f) << "widened for a phone";
    EXPECT_GT(view.VerticalFovFor(portrait), 50.0f);
    EXPECT_NEAR(Horizontal(view.VerticalFovFor(landscape), landscape), 84.0f, 1e-3f) << "50 would show 79 across";
    EXPECT_FLOAT_EQ(view.VerticalFovFor(21.0f / 9.0f), 50.0f) << "wide enough: the vertical angle stays";

    view.minHorizontalFovDegrees = 0.0f;
    EXPECT_FLOAT_EQ(view.VerticalFovFor(portrait), 50.0f) << "0 keeps nothing";
    view.minHorizontalFovDegrees = 179.0f;
    EXPECT_LE(view.VerticalFovFor(0.01f), 170.0f) << "never a degenerate projection";
}

struct Facing {
    const char* name;
    glm::vec3 eye, target;
};
void PrintTo(const Facing& f, std::ostream* os) { *os << f.name; }

class ScreenAxes : public ::testing::TestWithParam<Facing> {};

TEST_P(ScreenAxes, TheCamerasRightAndUpAreTheScreensRightAndUp) {
    const Facing& f = GetParam();
    const engine::render::CameraView view = engine::render::CameraView::LookAt(f.eye, f.target);
    const glm::vec2 size{400, 300};
    const glm::vec3 centre = view.WorldToScreen(f.target, size);
    ASSERT_GT(centre.z, 0.0f);
    EXPECT_NEAR(centre.x, 200.0f, 0.01f);
    EXPECT_NEAR(centre.y, 150.0f, 0.01f);
    const glm::vec3 right = view.WorldToScreen(f.target + view.rotation * glm::vec3(1, 0, 0), size);
    const glm::vec3 up = view.WorldToScreen(f.target + view.rotation * glm::vec3(0, 1, 0), size);
    EXPECT_GT(right.x, centre.x + 2.0f);
    EXPECT_NEAR(right.y, centre.y, 0.01f);
    EXPECT_GT(up.y, centre.y + 2.0f);
    EXPECT_NEAR(up.x, centre.x, 0.01f);
}

TEST(CameraViewHandedness, LookingAlongPlusZShowsPlusXOnTheRightAndPlusYUp) {
    const auto view = engine::render::CameraView::LookAt({0, 0, 0}, {0, 0, 10});
    const glm::vec2 size{400, 300};
    EXPECT_GT(view.WorldToScreen({3, 0, 10}, size).x, 250.0f);
    EXPECT_LT(view.WorldToScreen({-3, 0, 10}, size).x, 150.0f);
    EXPECT_GT(view.WorldToScreen({0, 3, 10}, size).y, 200.0f);
    // The match's camera: behind the allies' half (-Z) and above, looking down towards +Z.
    const auto match = engine::render::CameraView::LookAt({0, 20, -18}, {0, 0, 0});
    EXPECT_GT(match.WorldToScreen({5, 0, 0}, size).x, 200.0f) << "+X right";
    EXPECT_GT(match.WorldToScreen({0, 0, 5}, size).y, 150.0f) << "+Z up the screen";
}

INSTANTIATE_TEST_SUITE_P(Facings, ScreenAxes,
                         ::testing::Values(Facing{"AlongPlusZ", {0, 1, -10}, {0, 1, 0}},
                                           Facing{"AlongMinusZ", {0, 1, 10}, {0, 1, 0}},
                                           Facing{"AlongPlusX", {-10, 1, 0}, {0, 1, 0}},
                                           Facing{"DownOnTheArena", {0, 20, -18}, {0, 0, 0}},
                                           Facing{"Askew", {7, 3, 5}, {-2, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
