// The camera's view angles on screens of every shape: a kept horizontal angle widens the
// vertical one on narrow screens only.

#include "engine/render/camera_view.h"

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include <cmath>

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

}  // namespace
