/*
 * Describes pose clip data to the field registry, with the fields' ranges and the checks that
 * sampling relies on, and looks clips up by state. The checks nest like the data: a key checks its
 * own numbers, a track the order of its keys, a clip its joint names and the asset its states.
 * Failures are reported by path through the Checker.
 */
#include "engine/animation/pose_clip.h"

#include <cmath>

namespace engine::animation {

using data::Checker;

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Returns the first match or null. The pointer refers into `clips`, so changing that vector can
// leave it dangling.
const PoseClip* PoseClips::Find(std::string_view state) const {
    for (const PoseClip& c : clips)
        if (c.state == state) return &c;
    return nullptr;
}

void PoseKey::RegisterType(data::Registry& r) {
    r.Struct<PoseKey>("PoseKey")
        .Field("time", &PoseKey::time, data::Range{0, 1, "a normalised time"})
        .Field("rotation", &PoseKey::rotation)
        .Field("offset", &PoseKey::offset, data::Range{-10, 10, "an offset", "m"})
        .Field("scale", &PoseKey::scale, data::Range{0.001, 100, "a scale"})
        .Field("squash", &PoseKey::squash, data::Range{0.001, 100, "a squash factor"})
        .Field("ease", &PoseKey::ease)
        .Check([](const PoseKey& k, Checker& c) {
            // Written as a negated range test so that NaN, which fails every comparison, is
            // reported too.
            if (!(k.time >= 0.0f && k.time <= 1.0f)) c.Fail("/time", "a normalised time from 0 to 1");
            if (!Finite(k.offset)) c.Fail("/offset", "an offset of finite metres");
            if (!(k.scale.x > 0.0f && k.scale.y > 0.0f && k.scale.z > 0.0f) || !Finite(k.scale))
                c.Fail("/scale", "a scale above 0 on every axis");
            // VolumeKeepingScale divides by the square root of this value, so 0 and negative
            // numbers must not get through.
            if (!(k.squash > 0.0f) || !std::isfinite(k.squash)) c.Fail("/squash", "a squash factor above 0");
        });
}

void JointTrack::RegisterType(data::Registry& r) {
    r.Struct<JointTrack>("JointTrack")
        .Field("joint", &JointTrack::joint)
        .Field("keys", &JointTrack::keys)
        .Check([](const JointTrack& t, Checker& c) {
            if (t.joint.empty()) c.Fail("/joint", "the name of a joint of the rig");
            if (t.keys.empty()) c.Fail("/keys", "at least one key");
            // Strictly rising times give SampleKeys a non-zero span between neighbours. Times 0,
            // 0.5, 0.5 fail at /keys/2/time.
            for (std::size_t i = 1; i < t.keys.size(); ++i)
                if (!(t.keys[i].time > t.keys[i - 1].time))
                    c.Fail("/keys/" + std::to_string(i) + "/time", "a time after the previous key's");
        });
}

void PoseClip::RegisterType(data::Registry& r) {
    r.Struct<PoseClip>("PoseClip")
        .Field("state", &PoseClip::state)
        .Field("once", &PoseClip::once)
        .Field("joints", &PoseClip::joints)
        .Check([](const PoseClip& p, Checker& c) {
            if (p.state.empty()) c.Fail("/state", "the name of an animator state");
            // Each joint is compared with the earlier ones, so the repeat is reported and not the
            // first use. With two tracks for one joint, BoundClip::Sample would keep only the
            // later one's pose.
            for (std::size_t i = 0; i < p.joints.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (p.joints[i].joint == p.joints[j].joint)
                        c.Fail("/joints/" + std::to_string(i) + "/joint", "a joint not named before in this clip");
        });
}

void PoseClips::RegisterType(data::Registry& r) {
    // Inner types go in first, so each struct is registered before the type whose field holds it.
    PoseKey::RegisterType(r);
    JointTrack::RegisterType(r);
    PoseClip::RegisterType(r);
    r.Asset<PoseClips>("PoseClips")
        .Field("crossFade", &PoseClips::crossFade, data::Range{0, 2, "a cross-fade", "s"})
        .Field("clips", &PoseClips::clips)
        .Check([](const PoseClips& p, Checker& c) {
            if (!(p.crossFade >= 0.0f && p.crossFade <= 2.0f)) c.Fail("/crossFade", "from 0 to 2 seconds");
            // Find stops at the first clip of a state, so a second one could never be played
            // through it.
            for (std::size_t i = 0; i < p.clips.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (p.clips[i].state == p.clips[j].state)
                        c.Fail("/clips/" + std::to_string(i) + "/state", "a state no earlier clip poses");
        });
}

}  // namespace engine::animation
