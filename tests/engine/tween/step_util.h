#pragma once
// Frame-exact stepping for tween tests: 0.02f is a little less than 0.02, so stepping "until a
// time has passed" can take one frame more than the count the test reasons about.

#include "test_world.h"

#include <cmath>

namespace tween_test {

// Steps round(seconds / dt) frames of dt seconds.
inline void StepFor(testing_support::TestWorld& t, double seconds, float dt = 0.02f) {
    t.Step(static_cast<int>(std::lround(seconds / static_cast<double>(dt))), dt);
}

}  // namespace tween_test
