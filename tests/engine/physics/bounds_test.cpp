// World bounds of box colliders and "bounds contain point".

#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace {

using physics_test::PhysicsFixture;

class BoxBounds : public ::testing::Test, public PhysicsFixture {};

// Compares each axis with a small tolerance, since rotation and scaling leave rounding errors.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(BoxBounds, FollowCentreScaleAndRotationOfTheObject) {
    auto& box = Box("area", {1, 2, 3}, {2, 4, 6});
    // Half the size either side of the position: on X 1 - 1 = 0 and 1 + 1 = 2.
    ExpectVec(box.bounds().min, {0, 0, 0});
    ExpectVec(box.bounds().max, {2, 4, 6});

    box.center = {1, 0, 0};
    box.placement().SetLocalScale({2, 1, 1});  // the centre is scaled with the object
    // On X the local centre 1 is doubled to 2 and added to the position 1, giving 3; the width 2
    // becomes 4.
    ExpectVec(box.bounds().center(), {3, 2, 3});
    ExpectVec(box.bounds().size(), {4, 4, 6});

    // Centre and scale go back to neutral so that only the rotation shapes the next result.
    box.center = {0, 0, 0};
    box.placement().SetLocalScale({1, 1, 1});
    box.placement().SetEulerAngles({0, 90, 0});  // a quarter turn swaps X and Z extents
    ExpectVec(box.bounds().size(), {6, 4, 2});
}

TEST_F(BoxBounds, StayValidWhileDisabled) {
    auto& box = Box("area", {0, 0, 0}, {2, 2, 2});
    box.SetEnabled(false);
    // The move comes after disabling, so bounds kept from the enabled state would still be centred
    // on 0.
    box.placement().SetPosition({10, 0, 0});
    ExpectVec(box.bounds().center(), {10, 0, 0});
}

TEST_F(BoxBounds, ContainPointIsClosed) {
    auto& box = Box("area", {0, 0, 0}, {2, 2, 2});
    const engine::Bounds b = box.bounds();
    struct Case {
        glm::vec3 point;
        bool inside;
    };
    // The faces lie at -1 and 1 and belong to the box: the corner (1, 1, 1) is inside, 1.001 is
    // not.
    const Case cases[] = {
        {{0, 0, 0}, true},       {{1, 1, 1}, true},      {{-1, 0, 0.5f}, true},
        {{1.001f, 0, 0}, false}, {{0, -1.5f, 0}, false}, {{0, 0, 3}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(b.Contains(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;
}

}  // namespace
