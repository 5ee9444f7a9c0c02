// Pose sampling: keys at given normalised times with their eases, held outside them; cross-fades;
// squash and stretch that keep volume; joints that turn about their pivots and follow their
// parents; and the pose clips' data checks.

#include "engine/animation/pose.h"
#include "engine/animation/register_animation.h"
#include "engine/data/asset_database.h"
#include "engine/tween/ease.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <filesystem>
#include <fstream>

namespace {

using namespace engine::animation;
using engine::tween::Ease;

// Moves along y only, so that a test can follow a single number; the defaults are a linear ease
// and no squash.
PoseKey Key(float time, float y, Ease ease = Ease::Linear, float squash = 1.0f) {
    PoseKey k;
    k.time = time;
    k.offset = {0.0f, y, 0.0f};
    k.ease = ease;
    k.squash = squash;
    return k;
}

TEST(PoseSampling, KeysAtGivenTimesAreEasedBetweenAndHeldOutside) {
    // A key's ease shapes the stretch that starts at it: Linear runs from 0.2 to 0.6 and InQuad
    // from 0.6 to 1.0. The ease of the last key is not used by these samples.
    const std::vector<PoseKey> keys = {Key(0.2f, 0.0f), Key(0.6f, 1.0f, Ease::InQuad), Key(1.0f, 0.0f)};
    // For t = 0.8 the progress is (0.8 - 0.6) / 0.4 = 0.5, InQuad makes it 0.25, and y goes from 1
    // towards 0 by that much: 0.75. Had the ease come from the key at the end of the stretch, the
    // result would be 0.5.
    struct Case {
        float t, y;
    } cases[] = {
        {0.0f, 0.0f},   // before the first key: its pose
        {0.2f, 0.0f},   // on a key
        {0.4f, 0.5f},   // half way, linear
        {0.6f, 1.0f},   // on a key
        {0.8f, 0.75f},  // half way, InQuad from the middle key: 1 - 0.25
        {1.0f, 0.0f},   // the last key
    };
    for (const Case& c : cases) EXPECT_NEAR(SampleKeys(keys, c.t).offset.y, c.y, 1e-5f) << "t = " << c.t;
}

TEST(PoseSampling, ACrossFadeBlendsFromTheShownPoseToTheNewOne) {
    Pose shown;
    shown.joints[0].offset = {0.0f, 1.0f, 0.0f};
    shown.joints[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    CrossFade fade;
    // Takes the pose on screen and the length of the fade in seconds; the pose to fade to is
    // passed to Apply frame by frame.
    fade.Begin(shown, 0.1f);
    std::vector<float> seen;
    // Eight frames of 0.02 s make 0.16 s, enough to run past the 0.1 s fade and see it settle.
    for (int frame = 0; frame < 8; ++frame) {
        Pose live;  // the new clip: rest
        // Blends in place: live goes in as the new clip's pose and comes out as the pose to show.
        // The first call still gives the old pose in full, so its 0.02 s count only from the next
        // frame.
        fade.Apply(live, 0.02f);
        seen.push_back(live.joints[0].offset.y);
    }
    EXPECT_FLOAT_EQ(seen.front(), 1.0f) << "the first frame shows the old pose";
    // Not strictly falling, because the frames after the end of the fade are all 0.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
    // The third frame is 0.04 s into a fade of 0.1 s, so it must lie strictly between the two
    // poses; a fade that jumped would fail here.
    EXPECT_GT(seen[2], 0.0f);
    EXPECT_LT(seen[2], 1.0f);
    EXPECT_FLOAT_EQ(seen.back(), 0.0f) << "after 0.1 s only the new clip";
    EXPECT_FALSE(fade.active());
}

TEST(PoseSampling, SquashAndStretchKeepTheVolume) {
    for (float s : {0.5f, 0.8f, 1.0f, 1.25f, 2.0f}) {
        // The y scale is s itself, so x and z together must make up for it: with s = 0.5 their
        // product has to be 2.
        const glm::vec3 scale = VolumeKeepingScale(s);
        EXPECT_NEAR(scale.x * scale.y * scale.z, 1.0f, 1e-5f) << s;
        EXPECT_FLOAT_EQ(scale.y, s);
        // The determinant of the upper 3x3 part is the factor by which volume changes. The slanted
        // axis makes sure that this holds away from the coordinate axes too.
        EXPECT_NEAR(glm::determinant(glm::mat3(StretchAlong(glm::normalize(glm::vec3(1, 2, 3)), s))), 1.0f, 1e-5f) << s;
        // Along the axis by s, across it by 1/sqrt(s).
        const glm::vec3 along = glm::mat3(StretchAlong({0, 0, 1}, s)) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(along.z, s, 1e-5f);
    }
    // A sampled squash between keys keeps it too, and so does the joint's matrix.
    const std::vector<PoseKey> keys = {Key(0.0f, 0.0f, Ease::Linear, 0.7f), Key(1.0f, 0.0f, Ease::Linear, 1.3f)};
    const std::vector<RigJoint> rig = {{"torso", "", {0.0f, 0.6f, 0.0f}}};
    Pose pose;
    pose.joints[0] = SampleKeys(keys, 0.3f);
    // ComposeMatrices fills one matrix for each joint of the rig, so the array must be as long as
    // the rig.
    glm::mat4 m[1];
    ComposeMatrices(rig, ParentIndices(rig), pose, m);
    EXPECT_NEAR(glm::determinant(glm::mat3(m[0])), 1.0f, 1e-5f);
    // The point tested is the pivot itself. Squashing about the origin instead would move it to
    // 0.6 * 0.88 = 0.528.
    EXPECT_NEAR(glm::vec3(m[0] * glm::vec4(0, 0.6f, 0, 1)).y, 0.6f, 1e-5f) << "the pivot stays put";
}

TEST(PoseSampling, JointsTurnAboutTheirPivotsAndFollowTheirParents) {
    // Both pivots are given in the space of the whole model, not relative to the parent: the
    // shoulder is at height 1.5, not 1.5 above the torso's pivot. Parents are given by name, and
    // ParentIndices turns the names into indices.
    const std::vector<RigJoint> rig = {{"torso", "", {0, 1, 0}}, {"armR", "torso", {0.5f, 1.5f, 0}}};
    Pose pose;
    pose.joints[0].rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));   // torso turns left
    pose.joints[1].rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));  // arm raised ahead
    glm::mat4 m[2];
    ComposeMatrices(rig, ParentIndices(rig), pose, m);
    // From the shoulder the hand is (0, -0.6, 0). The arm's turn makes that (0, 0, 0.6), which
    // puts the hand at (0.5, 1.5, 0.6); the torso's quarter turn about y then takes it to (0.6,
    // 1.5, -0.5). The joint's own turn must come before its parent's.
    const glm::vec3 hand = glm::vec3(m[1] * glm::vec4(0.5f, 0.9f, 0.0f, 1.0f));  // 0.6 below the shoulder
    // The arm points ahead (+Z), then the torso's turn carries the shoulder and the arm to +X.
    EXPECT_NEAR(hand.x, 0.6f, 1e-4f);
    EXPECT_NEAR(hand.y, 1.5f, 1e-4f);
    EXPECT_NEAR(hand.z, -0.5f, 1e-4f);
}

TEST(PoseSampling, ABoundClipWritesOnlyTheJointsItNamesAndReportsUnknownOnes) {
    PoseClip clip;
    // legL comes first in the clip but second in the rig, so matching by position instead of by
    // name would move the wrong joint.
    clip.joints = {{"legL", {Key(0.0f, 1.0f)}}, {"tail", {Key(0.0f, 2.0f)}}};
    const std::vector<RigJoint> rig = {{"torso", "", {}}, {"legL", "", {}}};
    std::vector<std::string> unknown;
    // Matches the clip's joint names to the rig; a name the rig lacks is added to unknown and the
    // other joints still work.
    const BoundClip bound(clip, rig, &unknown);
    Pose pose;
    bound.Sample(0.5f, pose);
    // A single key holds its pose at every time, so sampling at 0.5 gives the key set at 0.
    EXPECT_FLOAT_EQ(pose.joints[1].offset.y, 1.0f);
    // The clip does not name the torso, so it keeps the rest pose that was there before Sample.
    EXPECT_FLOAT_EQ(pose.joints[0].offset.y, 0.0f);
    EXPECT_EQ(unknown, std::vector<std::string>{"tail"});
}

TEST(PoseClipData, LoadsAndNamesEachBadField) {
    // The folder is called "assets" because the expected messages begin with that name.
    const auto root = std::filesystem::temp_directory_path() / ("ga_poses_" + std::to_string(::getpid())) / "assets";
    std::filesystem::create_directories(root);
    std::ofstream(root / "good.json") << R"({ "type": "PoseClips", "crossFade": 0.1, "clips": [
        { "state": "WalkState", "joints": [ { "joint": "legL", "keys": [
          { "time": 0, "rotation": [30, 0, 0], "ease": "InOutSine" }, { "time": 1, "rotation": [-30, 0, 0] } ] } ] } ] })";
    // Spreads its faults over two clips, so that one load has to carry on past the first and give
    // each its own path. The repeated 0.5 is a fault because key times must strictly rise, which
    // also keeps the span between neighbouring keys above zero.
    std::ofstream(root / "bad.json") << R"({ "type": "PoseClips", "clips": [
        { "state": "WalkState", "joints": [
          { "joint": "legL", "keys": [ { "time": 0.5 }, { "time": 0.5 } ] },
          { "joint": "legR", "keys": [ { "time": 1.5, "scale": [0, 1, 1], "squash": 0 } ] } ] },
        { "state": "IdleState", "joints": [ { "joint": "", "keys": [] } ] } ] })";
    // Faults of the whole, found once every part reads well (a field out of its range is one).
    std::ofstream(root / "bad_fade.json") << R"({ "type": "PoseClips", "crossFade": -1 })";
    // Two clips for the same state would leave Find with no single answer.
    std::ofstream(root / "bad_whole.json") << R"({ "type": "PoseClips", "crossFade": 0.1, "clips": [
        { "state": "WalkState", "joints": [ { "joint": "legL", "keys": [ { "time": 0 } ] } ] },
        { "state": "WalkState" } ] })";
    // Names legL twice in one clip, which would give a single joint two lists of keys.
    std::ofstream(root / "bad_clip.json") << R"({ "type": "PoseClips", "clips": [
        { "state": "WalkState", "joints": [ { "joint": "legL", "keys": [ { "time": 0 } ] },
                                            { "joint": "legL", "keys": [ { "time": 0 } ] } ] } ] })";
    std::ofstream(root / "bad_ease.json") << R"({ "type": "PoseClips", "clips": [ { "state": "IdleState",
        "joints": [ { "joint": "head", "keys": [ { "time": 0, "ease": "Wobbly" } ] } ] } ] })";
    engine::data::Registry registry;
    engine::RegisterAnimationTypes(registry);
    engine::data::AssetDatabase db(root, registry);
    auto good = db.Load<PoseClips>("good.json");
    ASSERT_TRUE(good.ok()) << good.error().message;
    // Find returns a pointer, so a null result must stop the test before the next line reads
    // through it.
    ASSERT_NE(good.value()->Find("WalkState"), nullptr);
    EXPECT_EQ(good.value()->Find("WalkState")->joints[0].keys[0].ease, Ease::InOutSine);

    auto bad = db.Load<PoseClips>("bad.json");
    ASSERT_FALSE(bad.ok());
    const std::string& m = bad.error().message;
    // The scale message is written as two adjacent literals that the compiler joins, so the list
    // holds six messages, not seven.
    for (const char* expected : {
             "assets/bad.json: /clips/0/joints/0/keys/1/time: expected a time after the previous key's",
             "assets/bad.json: /clips/0/joints/1/keys/0/time: expected a normalised time from 0 to 1, got 1.5",
             "assets/bad.json: /clips/0/joints/1/keys/0/scale: expected [x, y, z], each a scale from 0.001 to 100, got "
             "[0,1,1]",
             "assets/bad.json: /clips/0/joints/1/keys/0/squash: expected a squash factor from 0.001 to 100, got 0",
             "assets/bad.json: /clips/1/joints/0/joint: expected the name of a joint of the rig",
             "assets/bad.json: /clips/1/joints/0/keys: expected at least one key",
         })
        EXPECT_NE(m.find(expected), std::string::npos) << expected << "\n" << m;
    auto whole = db.Load<PoseClips>("bad_whole.json");
    ASSERT_FALSE(whole.ok());
    for (const char* expected : {
             "assets/bad_whole.json: /clips/1/state: expected a state no earlier clip poses",
         })
        EXPECT_NE(whole.error().message.find(expected), std::string::npos) << expected << "\n" << whole.error().message;
    auto fade = db.Load<PoseClips>("bad_fade.json");
    ASSERT_FALSE(fade.ok());
    // An exact match, so a file without "clips" must bring no complaint of its own.
    EXPECT_EQ(fade.error().message, "assets/bad_fade.json: /crossFade: expected a cross-fade from 0 to 2 s, got -1");
    auto clip = db.Load<PoseClips>("bad_clip.json");
    ASSERT_FALSE(clip.ok());
    EXPECT_NE(clip.error().message.find(
                  "assets/bad_clip.json: /clips/0/joints/1/joint: expected a joint not named before in this clip"),
              std::string::npos)
        << clip.error().message;
    auto badEase = db.Load<PoseClips>("bad_ease.json");
    ASSERT_FALSE(badEase.ok());
    // Checks only the path to the field, leaving the wording after it free to change.
    EXPECT_NE(badEase.error().message.find("assets/bad_ease.json: /clips/0/joints/0/keys/0/ease"), std::string::npos)
        << badEase.error().message;
    // Removes the folder named after the process, one level above root, so nothing is left behind.
    std::filesystem::remove_all(root.parent_path());
}

}  // namespace
