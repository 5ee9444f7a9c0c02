// Follow-camera rig: offset, damping independent of the frame rate, looking at the target,
// lookup in the scene.

#include "engine/camera/follow_camera_rig.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

using engine::FollowCameraRig;

// Members are built in declaration order: the world has to come first, since the objects and the
// rig are references into it.
class FollowCameraRigTest : public ::testing::Test {
  protected:
    testing_support::TestWorld tw;
    engine::SceneObject& target = tw.Create("Player");
    engine::SceneObject& cameraObject = tw.Create("Main Camera");
    FollowCameraRig& rig = cameraObject.AddComponent<FollowCameraRig>();
};

TEST_F(FollowCameraRigTest, IsFoundInTheSceneAndStaysPutWithoutATarget) {
    EXPECT_EQ(FollowCameraRig::Find(tw.world), &rig);
    cameraObject.placement().SetPosition({1, 2, 3});
    tw.Step(5);
    EXPECT_EQ(cameraObject.placement().position(), glm::vec3(1, 2, 3));
    rig.SetEnabled(false);
    EXPECT_EQ(FollowCameraRig::Find(tw.world), nullptr);
}

// Without damping one step is enough: (4, 0, 4) + (0, 10, -10) = (4, 10, -6). From there the
// target lies along (0, -10, 10), which normalises to about (0, -0.707, 0.707).
TEST_F(FollowCameraRigTest, RigidRigSitsAtTheOffsetLookingAtTheTarget) {
    rig.damping = 0.0f;
    rig.offset = {0, 10, -10};
    rig.SetFollowTarget(&target.placement());
    target.placement().SetPosition({4, 0, 4});
    tw.Step();
    EXPECT_EQ(cameraObject.placement().position(), glm::vec3(4, 10, -6));
    const glm::vec3 forward = cameraObject.placement().forward();
    EXPECT_NEAR(forward.y, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
}

// Both runs cover 0.2 s, exactly one damping time: 20 steps of 0.01 s, then 4 of 0.05 s. Each must
// end near 6.32 of 10, which a fixed fraction per step would not give.
TEST_F(FollowCameraRigTest, DampingClosesTheGapAlikeAtAnyFrameRate) {
    rig.damping = 0.2f;
    rig.offset = {0, 0, 0};
    rig.SetFollowTarget(&target.placement());
    // Starting with no gap makes the target's move open one of exactly 10.
    rig.SnapToTarget();
    target.placement().SetPosition({10, 0, 0});
    tw.Step(20, 0.01f);
    const float at60 = cameraObject.placement().position().x;
    // 1 - e^-1 of the gap after one damping time.
    EXPECT_NEAR(at60, 10.0f * (1.0f - std::exp(-1.0f)), 0.01f);

    // Puts the camera back by hand so the second run closes the same gap.
    cameraObject.placement().SetPosition({0, 0, 0});
    tw.Step(4, 0.05f);
    EXPECT_NEAR(cameraObject.placement().position().x, at60, 0.01f);
}

TEST_F(FollowCameraRigTest, DestroyedTargetLeavesTheRigWhereItIs) {
    rig.damping = 0.0f;
    rig.SetFollowTarget(&target.placement());
    tw.Step();
    const glm::vec3 at = cameraObject.placement().position();
    // The rig was given a plain pointer to the placement, so in the next steps it must notice that
    // the target is gone rather than read it.
    tw.world.Destroy(target);
    tw.Step(3);
    EXPECT_EQ(cameraObject.placement().position(), at);
}

}  // namespace
