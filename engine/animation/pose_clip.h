#pragma once
// Pose clips: designer data that poses a rigid-part rig, one clip per animator state.
//
//   { "type": "PoseClips",
//     "crossFade": 0.1,
//     "clips": [
//       { "state": "WalkState",
//         "joints": [
//           { "joint": "legL", "keys": [
//               { "time": 0.0, "rotation": [30, 0, 0], "ease": "InOutSine" },
//               { "time": 0.5, "rotation": [-30, 0, 0], "ease": "InOutSine" },
//               { "time": 1.0, "rotation": [30, 0, 0] } ] } ] } ] }
//
// A key holds a joint's pose at a normalised time of its state (0 = entry, 1 = one play
// through): `rotation` (Euler degrees about the joint's pivot), `offset` (metres), `scale` (per
// axis) and `squash` (a stretch along the joint's up axis that keeps its volume: 0.8 squashes,
// 1.2 stretches, the other two axes shrink or grow by 1/sqrt). `ease` shapes the way from this
// key to the next, with the tween facility's eases. Before its first key a joint holds the first
// key's pose, after its last the last key's. A clip with `once` plays its keys a single time over
// the state's length even when the state loops (a stretch on entry that must not repeat).
// A joint no clip names keeps its rest pose. `crossFade` is the seconds a change of clip blends
// from the old pose to the new one.

#include "engine/data/registry.h"
#include "engine/tween/ease.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::animation {

struct PoseKey {
    float time = 0.0f;  // normalised, 0..1
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offset{0.0f};
    glm::vec3 scale{1.0f};
    float squash = 1.0f;
    tween::Ease ease = tween::Ease::Linear;

    static void RegisterType(data::Registry& r);
};

struct JointTrack {
    std::string joint;
    std::vector<PoseKey> keys;  // ascending times

    static void RegisterType(data::Registry& r);
};

struct PoseClip {
    std::string state;  // the animator state it poses
    bool once = false;
    std::vector<JointTrack> joints;

    static void RegisterType(data::Registry& r);
};

class PoseClips {
  public:
    float crossFade = 0.1f;  // seconds
    std::vector<PoseClip> clips;

    const PoseClip* Find(std::string_view state) const;

    static void RegisterType(data::Registry& r);
};

}  // namespace engine::animation
