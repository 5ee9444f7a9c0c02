// The small parts characters share: the ballistic velocity, the bone follower and the nick-name
// label that faces the main camera.

#include "engine/camera/follow_camera_rig.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/character/bone_attacher.h"
#include "game/character/nick_name_controller.h"
#include "game/character/physics_extensions.h"
#include "game/match/camera_controller.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const glm::vec3 kEarth(0.0f, -9.81f, 0.0f);

TEST(CalcBallisticVelocityVector, LevelTargetAt45DegreesIsTheRangeFormula) {
    const glm::vec3 v = PhysicsExtensions::CalcBallisticVelocityVector({0, 0, 0}, {10, 0, 0}, 45.0f, kEarth);
    EXPECT_NEAR(glm::length(v), std::sqrt(10.0f * 9.81f), 1e-3f);  // 9.905
    EXPECT_NEAR(v.x, v.y, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    // The 3-argument form uses the physics gravity, (0, -9.81, 0) by default.
    EXPECT_EQ(PhysicsExtensions::CalcBallisticVelocityVector({0, 0, 0}, {10, 0, 0}, 45.0f), v);
}

TEST(CalcBallisticVelocityVector, FollowsTheCurrentWorldsPhysicsGravity) {
    testing_support::TestWorld tw;
    tw.world.System<engine::PhysicsWorld>().SetGravity({0, -4.0f, 0});
    const glm::vec3 v = PhysicsExtensions::CalcBallisticVelocityVector({0, 0, 0}, {0, 0, 10}, 45.0f);
    EXPECT_NEAR(glm::length(v), std::sqrt(10.0f * 4.0f), 1e-3f);
    EXPECT_GT(v.z, 0.0f);
}

TEST(CalcBallisticVelocityVector, EdgeCasesComeOutAsTheArithmeticGives) {
    // Straight above the source: no horizontal direction, so a zero vector (the root is finite).
    EXPECT_EQ(PhysicsExtensions::CalcBallisticVelocityVector({1, 0, 1}, {1, 5, 1}, 60.0f, kEarth), glm::vec3(0.0f));
    struct Case {
        const char* what;
        glm::vec3 target;
        float angle;
    };
    const Case nonFinite[] = {
        {"angle 0 divides by zero", {10, 0, 0}, 0.0f},
        {"a target too far below for the angle: root of a negative", {1, -10, 0}, 10.0f},
        {"an angle beyond 90 degrees: root of a negative", {10, 0, 0}, 120.0f},
    };
    for (const auto& c : nonFinite) {
        const glm::vec3 v = PhysicsExtensions::CalcBallisticVelocityVector({0, 0, 0}, c.target, c.angle, kEarth);
        EXPECT_FALSE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.what;
    }
    // A target below the source needs less speed than a level one at the same distance.
    const float down = glm::length(PhysicsExtensions::CalcBallisticVelocityVector({0, 0, 0}, {10, -3, 0}, 45, kEarth));
    EXPECT_LT(down, std::sqrt(98.1f));
}

class HelpersWorld : public ::testing::Test {
  protected:
    testing_support::TestWorld tw;
};

TEST_F(HelpersWorld, BoneAttacherFollowsItsBonesPositionButKeepsItsOwnRotation) {
    auto& arm = tw.Create("Arm");
    auto& hand = tw.Create("Hand", &arm);
    hand.placement().SetLocalPosition({0, 0, 1});
    auto& prop = tw.Create("Prop");
    prop.placement().SetEulerAngles({0, 30, 0});
    prop.placement().SetLocalScale({2, 2, 2});
    auto& attacher = prop.AddComponent<BoneAttacher>();
    attacher.Bone = hand.handle();

    arm.placement().SetPosition({5, 1, 0});
    arm.placement().SetEulerAngles({0, 90, 0});  // the hand swings to (6, 1, 0)
    tw.Step();
    const glm::vec3 at = prop.placement().position();
    EXPECT_NEAR(at.x, 6.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    EXPECT_NEAR(prop.placement().eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(prop.placement().localScale(), glm::vec3(2.0f));

    // Without a bone (or once it is destroyed) it stays where it is.
    tw.world.Destroy(arm);
    tw.Step(2);
    EXPECT_EQ(prop.placement().position(), at);
}

TEST_F(HelpersWorld, NickNameLabelKeepsFacingTheCameraWhileItsCharacterTurnsAndMoves) {
    auto& cameraObject = tw.Create("Main Camera");
    cameraObject.AddComponent<engine::render::Camera>();
    auto& rig = cameraObject.AddComponent<engine::FollowCameraRig>();
    rig.offset = {0, 10, -8};
    rig.damping = 0.0f;

    auto& character = tw.Create("Bot");
    rig.SetFollowTarget(&character.placement());
    auto& labelObject = tw.Create("NickName", &character);
    labelObject.placement().SetLocalPosition({0, 2.5f, 0});
    auto& text = labelObject.AddComponent<NickNameText>();
    auto& nick = labelObject.AddComponent<NickNameController>();
    nick.NickNameLabel = engine::HandleTo(text);
    nick.SetNickName("Ruby");
    EXPECT_EQ(text.text(), "Ruby");

    for (int frame = 0; frame < 20; ++frame) {
        character.placement().SetEulerAngles({0, frame * 40.0f, 0});
        character.placement().SetPosition({frame * 0.5f, 0, frame * 0.25f});
        tw.Step();
        // The camera has moved this frame (rigid rig) and the label faces where it is now.
        const glm::vec3 toCamera =
            glm::normalize(cameraObject.placement().position() - labelObject.placement().position());
        EXPECT_GT(glm::dot(labelObject.placement().forward(), toCamera), 0.9999f) << "frame " << frame;
        EXPECT_NEAR(labelObject.placement().right().y, 0.0f, 1e-4f) << "world up is up";
    }
    EXPECT_EQ(nick.mainCamera.get(), &cameraObject);
}

TEST_F(HelpersWorld, NickNameLabelWithoutAMainCameraDoesNotTurn) {
    auto& labelObject = tw.Create("NickName");
    labelObject.placement().SetEulerAngles({0, 45, 0});
    auto& nick = labelObject.AddComponent<NickNameController>();
    nick.SetNickName("nobody listens");  // no label: nothing happens
    tw.Step();
    // A camera that appears later is not looked for again.
    tw.Create("Late Camera").AddComponent<engine::render::Camera>();
    tw.Step(3);
    EXPECT_FALSE(nick.mainCamera);
    EXPECT_NEAR(labelObject.placement().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(HelpersWorld, CameraControllerHasNoBehaviour) {
    auto& o = tw.Create("Camera");
    o.placement().SetPosition({1, 2, 3});
    o.AddComponent<CameraController>();
    tw.Step(3);
    EXPECT_EQ(o.placement().position(), glm::vec3(1, 2, 3));
}

}  // namespace
