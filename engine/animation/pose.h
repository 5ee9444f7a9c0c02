#pragma once
// Sampling pose clips into the joint matrices of a rigid-part rig. Everything here is plain data
// and arithmetic (no allocation once a clip is bound), cheap enough to pose every character of
// a match every frame.

#include "engine/animation/pose_clip.h"
#include "engine/animation/rig.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace engine::animation {

// One joint's pose about its pivot. `squash` stretches along the joint's up axis keeping volume.
struct JointPose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offset{0.0f};
    glm::vec3 scale{1.0f};
    float squash = 1.0f;
};

struct Pose {
    std::array<JointPose, kMaxJoints> joints{};
    void Reset() { joints.fill(JointPose{}); }
};

// The scale that stretches by `stretch` along y and keeps the volume: (1/sqrt s, s, 1/sqrt s).
glm::vec3 VolumeKeepingScale(float stretch);
// The matrix that stretches by `stretch` along the unit vector `axis` and by 1/sqrt(stretch)
// across it: its determinant is 1, so a part keeps its volume.
glm::mat4 StretchAlong(const glm::vec3& axis, float stretch);

// A joint's pose at normalised time `t` of its keys (eased between neighbours, held outside).
JointPose SampleKeys(std::span<const PoseKey> keys, float t);
// `a` at w = 0, `b` at w = 1.
JointPose Blend(const JointPose& a, const JointPose& b, float w);

// A clip bound to one rig: each track's joint resolved once, so sampling compares no names.
class BoundClip {
  public:
    BoundClip() = default;
    // Tracks that name a joint the rig lacks are left out; their names go to `unknown`.
    BoundClip(const PoseClip& clip, const std::vector<RigJoint>& rig, std::vector<std::string>* unknown = nullptr);

    bool once() const { return once_; }
    bool empty() const { return tracks_.empty(); }
    // Writes the pose of every joint the clip names at normalised time `t`; others are untouched.
    void Sample(float t, Pose& pose) const;

  private:
    struct Track {
        int joint;
        std::span<const PoseKey> keys;
    };
    std::vector<Track> tracks_;
    bool once_ = false;
};

// A change of clip, blended from the pose shown until then (held still) to the new clip's live
// pose over a designer-set time.
class CrossFade {
  public:
    void Begin(const Pose& shown, float seconds);
    // Blends `pose` from the held pose by the fade's progress, then advances it by `dt` seconds.
    void Apply(Pose& pose, float dt);
    bool active() const { return elapsed_ < seconds_; }

  private:
    Pose from_;
    float seconds_ = 0.0f, elapsed_ = 0.0f;
};

// The parents of a rig as indices (-1 for none), resolved once.
std::array<int, kMaxJoints> ParentIndices(const std::vector<RigJoint>& rig);
// Joint matrices in the body's space: M = M(parent) * T(pivot + offset) * R * S * T(-pivot),
// written to `out` for each joint of the rig (parents come first, see CheckRig).
void ComposeMatrices(const std::vector<RigJoint>& rig, const std::array<int, kMaxJoints>& parents, const Pose& pose,
                     std::span<glm::mat4> out);

}  // namespace engine::animation
