/*
 * Checks the easing curves by evaluating them at 0, 0.5 and 1, and pins the numbers behind the
 * Ease values. The end points are tested in a loop over the whole range, the midpoints through a
 * table that must have as many rows as there are eases.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::tween::Ease;
using engine::tween::Evaluate;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The cast relies on the values running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < engine::tween::kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << "ease " << i;
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << "ease " << i;
    }
}

TEST(Ease, MidpointOfEachCurve) {
    // Halfway, the sine curves use sin 45° = sqrt(0.5) and the circular ones sqrt(1 - 0.5 * 0.5) =
    // sqrt(0.75).
    const float s = std::sqrt(0.5f);
    const float c = std::sqrt(0.75f);
    struct Case {
        Ease ease;
        float half;
    };
    // An In curve and its Out partner add up to 1 at the midpoint, for example 0.125 + 0.875 for
    // cubic, which is a quick check for a new pair of rows.
    const Case cases[] = {
        {Ease::Unset, 0.75f},  // the default ease is out-quad
        {Ease::Linear, 0.5f},
        {Ease::InSine, 1.0f - s},
        {Ease::OutSine, s},
        {Ease::InOutSine, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::InQuart, 0.0625f},
        {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},
        {Ease::InQuint, 0.03125f},
        {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},
        {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},
        {Ease::InCirc, 1.0f - c},
        {Ease::OutCirc, c},
        {Ease::InOutCirc, 0.5f},
        {Ease::InElastic, -0.015625f},
        {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f},
        {Ease::InBack, -0.0876975f},
        {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},
        {Ease::InBounce, 0.234375f},
        {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
        // three strokes: at t = 0.5 the curve is halfway back down its second stroke
        {Ease::Flash, 0.5f},
        {Ease::InFlash, 0.75f},
        {Ease::OutFlash, 0.25f},
        {Ease::InOutFlash, 0.5f},
    };
    static_assert(std::size(cases) == engine::tween::kEaseCount, "a new ease needs its case in this table");
    for (const Case& k : cases)
        EXPECT_NEAR(Evaluate(k.ease, 0.5f), k.half, 1e-5f) << "ease " << static_cast<int>(k.ease);
}

// An ease inserted in the middle would shift the numbers after it and so change the meaning of
// stored data.
TEST(Ease, DataValuesMatchTheStoredNumbering) {
    EXPECT_EQ(static_cast<int>(Ease::InSine), 2);
    EXPECT_EQ(static_cast<int>(Ease::InQuad), 5);
    EXPECT_EQ(static_cast<int>(Ease::InOutBounce), 31);
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
    EXPECT_TRUE(engine::tween::IsValidEase(35));
    EXPECT_FALSE(engine::tween::IsValidEase(36));
    EXPECT_FALSE(engine::tween::IsValidEase(-1));
}

}  // namespace
