/*
 * Pins down the geometry rules of placements: which way the axes point, the order of the Euler
 * angles, what changing the parent does to local and world poses, and how scale enters points and
 * directions. Each test builds objects in its own TestWorld and compares with values worked out by
 * hand or with the inverse operation.
 */
#include "test_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_access.hpp>

namespace {

using testing_support::TestWorld;

// The tolerance is absolute and applies to each component. Angles and recovered scales pass a
// wider one because rounding grows on the way back.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Placement, HeadingZeroFacesPlusZAndNinetyFacesPlusX) {
    TestWorld t;
    auto& p = t.Create().placement();
    ExpectNear(p.forward(), {0, 0, 1});
    p.SetLocalEulerAngles({0, 90, 0});
    ExpectNear(p.forward(), {1, 0, 0});
    ExpectNear(p.right(), {0, 0, -1});
    p.SetLocalEulerAngles({-90, 0, 0});  // pitch up
    ExpectNear(p.forward(), {0, 1, 0});
}

TEST(Placement, EulerAnglesApplyZThenXThenY) {
    // Roll 90 about Z, then pitch 90 about X, then heading 90 about Y: the local up axis ends on
    // (Ry * Rx * Rz) * (0,1,0) = Ry * Rx * (-1,0,0) = Ry * (-1,0,0) = (0,0,1).
    TestWorld t;
    auto& p = t.Create().placement();
    p.SetLocalEulerAngles({90, 90, 90});
    ExpectNear(p.up(), {0, 0, 1});
    // (x = 90 is gimbal lock: the angles are not unique there, the rotation is.)
    p.SetLocalEulerAngles({10, 200, 30});
    // A heading of 200 must read back as 200, not as the equal turn of -160.
    ExpectNear(p.localEulerAngles(), {10, 200, 30}, 1e-2f);
}

TEST(Placement, SetParentKeepingTheWorldPoseUnderRotationAndNonUniformScale) {
    TestWorld t;
    auto& parent = t.Create("parent").placement();
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 1, 4});
    auto& child = t.Create("child").placement();
    child.SetLocalPosition({5, 0, -1});
    child.SetLocalEulerAngles({0, 30, 0});
    child.SetLocalScale({2, 2, 2});

    child.SetParent(&parent, /*keepWorldPose=*/true);
    ExpectNear(child.position(), {5, 0, -1});
    ExpectNear(child.forward(), glm::vec3(std::sin(glm::radians(30.0f)), 0, std::cos(glm::radians(30.0f))));
    // By hand: the offset from the parent is (4, -2, -4). Undoing the 90 degree heading gives (4,
    // -2, 4), and dividing by the scale (2, 1, 4) gives (2, -2, 1).
    ExpectNear(child.localPosition(), parent.InverseTransformPoint({5, 0, -1}));

    // Without keeping the pose, the local pose stays and the world pose follows the parent.
    auto& other = t.Create("other").placement();
    other.SetLocalPosition({1, 0, 0});
    other.SetParent(&parent, /*keepWorldPose=*/false);
    ExpectNear(other.localPosition(), {1, 0, 0});
    ExpectNear(other.position(), parent.TransformPoint({1, 0, 0}));
    ExpectNear(other.position(), {1, 2, 1});  // +X of the parent is world -Z, scaled by 2

    child.SetParent(nullptr, true);
    ExpectNear(child.position(), {5, 0, -1});
    // The scale must survive going under a turned, unevenly scaled parent and out again.
    ExpectNear(child.lossyScale(), {2, 2, 2}, 1e-3f);
}

TEST(Placement, WorldToLocalMatrixTransformsDirectionsWithInverseScale) {
    for (float s : {0.5f, 2.0f, 4.0f}) {
        TestWorld t;
        auto& p = t.Create().placement();
        p.SetLocalPosition({3, -1, 7});
        p.SetLocalScale({1, 1, s});
        // The w of 0 drops the translation, so the position plays no part. The result is not a
        // unit vector: a scale of 4 gives a length of 0.25, and 0.5 gives 2.
        const glm::vec4 d = p.worldToLocalMatrix() * glm::vec4(p.forward(), 0.0f);
        ExpectNear(glm::vec3(d), {0, 0, 1 / s});
    }
}

TEST(Placement, PointsAndDirectionsRoundTrip) {
    TestWorld t;
    auto& root = t.Create("r").placement();
    root.SetLocalEulerAngles({20, 45, 10});
    root.SetLocalPosition({1, 1, 1});
    auto& leaf = t.Create("l", &root.object()).placement();
    leaf.SetLocalPosition({0, 2, 0});
    leaf.SetLocalScale({3, 3, 3});
    const glm::vec3 p{0.3f, -2.0f, 5.0f};
    ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p);
    ExpectNear(leaf.InverseTransformDirection(leaf.TransformDirection(p)), p);
    ExpectNear(leaf.TransformPoint(p), glm::vec3(leaf.localToWorldMatrix() * glm::vec4(p, 1)));
    // Directions ignore scale: the leaf's factor of 3 stretches points but leaves this length at
    // 1.
    EXPECT_NEAR(glm::length(leaf.TransformDirection({0, 0, 1})), 1.0f, 1e-5f);
    EXPECT_EQ(root.Find("l"), &leaf);
    EXPECT_EQ(root.Find("missing"), nullptr);
}

}  // namespace
