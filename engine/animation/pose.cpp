/*
 * Turns clip keys into joint matrices. BoundClip::Sample writes a pose for each tracked joint,
 * CrossFade::Apply blends that pose in place with the one held since Begin, and ComposeMatrices
 * carries the result down the parent chain. Sampling has to come before the fade and the fade
 * before the matrices, since each step reads what the last one left in the Pose. One joint index
 * addresses the rig, the pose, the parent table and the matrices alike.
 */
#include "engine/animation/pose.h"

#include "engine/core/assert.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::animation {

namespace {

// Normalised linear blend, the short way round: as good as a slerp for the angles between
// neighbouring keys, and a fraction of its cost.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float w) {
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so a negative dot product flips the sign of b's weight to
    // take the shorter arc.
    const float wa = 1.0f - w, wb = d < 0.0f ? -w : w;
    const float x = a.x * wa + b.x * wb, y = a.y * wa + b.y * wb, z = a.z * wa + b.z * wb, s = a.w * wa + b.w * wb;
    const float n = x * x + y * y + z * z + s * s;
    // The negated test also catches a NaN length, so a is returned instead of dividing by it.
    if (!(n > 1e-12f)) return a;
    const float inv = 1.0f / std::sqrt(n);
    return glm::quat(s * inv, x * inv, y * inv, z * inv);
}

}  // namespace

// `stretch` must be above 0. A stretch of 4 gives (0.5, 4, 0.5), whose product is 1.
glm::vec3 VolumeKeepingScale(float stretch) {
    const float across = 1.0f / std::sqrt(stretch);
    return {across, stretch, across};
}

glm::mat4 StretchAlong(const glm::vec3& axis, float stretch) {
    const float across = 1.0f / std::sqrt(stretch);
    // across * I + (stretch - across) * axis axisᵀ
    glm::mat4 m(1.0f);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m[c][r] = (c == r ? across : 0.0f) + (stretch - across) * axis[c] * axis[r];
    return m;
}

JointPose SampleKeys(std::span<const PoseKey> keys, float t) {
    JointPose p;
    if (keys.empty()) return p;
    const PoseKey* a = &keys.front();
    const PoseKey* b = a;
    if (t >= keys.back().time) {
        a = b = &keys.back();
    } else if (t > a->time) {
        // With keys at 0, 0.5 and 1, t = 0.5 stops at i = 2: a is the key at 0.5, b the key at 1,
        // and the weight starts at 0.
        std::size_t i = 1;
        while (keys[i].time <= t) ++i;  // the last key's time is above t
        a = &keys[i - 1];
        b = &keys[i];
    }
    if (a == b) return {a->rotation, a->offset, a->scale, a->squash};
    // Here a's time <= t < b's time, so the divisor is above 0.
    const float w = tween::Evaluate(a->ease, (t - a->time) / (b->time - a->time));
    p.rotation = a->rotation == b->rotation ? a->rotation : Nlerp(a->rotation, b->rotation, w);
    p.offset = a->offset + (b->offset - a->offset) * w;
    p.scale = a->scale + (b->scale - a->scale) * w;
    p.squash = a->squash + (b->squash - a->squash) * w;
    return p;
}

JointPose Blend(const JointPose& a, const JointPose& b, float w) {
    return {Nlerp(a.rotation, b.rotation, w), a.offset + (b.offset - a.offset) * w, a.scale + (b.scale - a.scale) * w,
            a.squash + (b.squash - a.squash) * w};
}

BoundClip::BoundClip(const PoseClip& clip, const std::vector<RigJoint>& rig, std::vector<std::string>* unknown)
    : once_(clip.once) {
    for (const JointTrack& track : clip.joints) {
        if (const auto j = FindJoint(rig, track.joint)) {
            // The track keeps a view of the clip's keys, not a copy: the clip must outlive this
            // object and its key vectors must stay unchanged.
            tracks_.push_back({*j, track.keys});
        } else if (unknown) {
            unknown->push_back(track.joint);
        }
    }
}

void BoundClip::Sample(float t, Pose& pose) const {
    for (const Track& track : tracks_) pose.joints[std::size_t(track.joint)] = SampleKeys(track.keys, t);
}

void CrossFade::Begin(const Pose& shown, float seconds) {
    from_ = shown;
    seconds_ = seconds;
    elapsed_ = 0.0f;
}

void CrossFade::Apply(Pose& pose, float dt) {
    // A fade of 0 seconds is never active, which also keeps the division below from a zero
    // divisor.
    if (!active()) return;
    const float w = tween::Evaluate(tween::Ease::InOutSine, elapsed_ / seconds_);
    for (std::size_t j = 0; j < pose.joints.size(); ++j) pose.joints[j] = Blend(from_.joints[j], pose.joints[j], w);
    // Advancing after the blend makes the first call show the held pose unchanged. With 0.1 s and
    // steps of 0.05 s, the eased progress is 0, then 0.5, then the fade is over.
    elapsed_ += dt;
}

std::array<int, kMaxJoints> ParentIndices(const std::vector<RigJoint>& rig) {
    std::array<int, kMaxJoints> parents;
    parents.fill(-1);
    // A parent listed at or after its child is left at -1, because ComposeMatrices needs the
    // parent's matrix finished first.
    for (std::size_t i = 0; i < rig.size() && i < parents.size(); ++i)
        if (const auto p = FindJoint(rig, rig[i].parent); p && *p < int(i)) parents[i] = *p;
    return parents;
}

void ComposeMatrices(const std::vector<RigJoint>& rig, const std::array<int, kMaxJoints>& parents, const Pose& pose,
                     std::span<glm::mat4> out) {
    const std::size_t n = std::min({rig.size(), out.size(), std::size_t(kMaxJoints)});
    for (std::size_t j = 0; j < n; ++j) {
        const JointPose& p = pose.joints[j];
        const glm::vec3& pivot = rig[j].pivot;
        glm::mat4 local = glm::mat4_cast(p.rotation);
        const glm::vec3 s = p.scale * VolumeKeepingScale(p.squash);
        // Scaling the columns of the rotation gives R * S, so the scale acts along the joint's own
        // axes before it turns.
        local[0] *= s.x;
        local[1] *= s.y;
        local[2] *= s.z;
        // T(pivot + offset) * R * S * T(-pivot): the translation column moves the pivot back.
        local[3] = glm::vec4(pivot + p.offset - glm::vec3(local * glm::vec4(pivot, 0.0f)), 1.0f);
        out[j] = parents[j] >= 0 ? out[std::size_t(parents[j])] * local : local;
    }
}

}  // namespace engine::animation
