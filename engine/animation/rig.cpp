/*
 * Finds rig joints by name, registers their fields and checks a whole rig. Both the check and the
 * parent lookup in pose.cpp rest on FindJoint returning the first joint of a name.
 */
#include "engine/animation/rig.h"

#include <string>

namespace engine::animation {

std::optional<int> FindJoint(const std::vector<RigJoint>& joints, std::string_view name) {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return int(i);
    return std::nullopt;
}

void RigJoint::RegisterType(data::Registry& r) {
    r.Struct<RigJoint>("RigJoint")
        .Field("name", &RigJoint::name)
        .Field("parent", &RigJoint::parent)
        .Field("pivot", &RigJoint::pivot, data::Range{-10, 10, "a pivot offset", "m"});
}

void CheckRig(const std::vector<RigJoint>& joints, std::string_view at, data::Checker& c) {
    if (joints.size() > std::size_t(kMaxJoints)) c.Fail(at, "at most 8 joints");
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const std::string here = std::string(at) + "/" + std::to_string(i);
        const RigJoint& j = joints[i];
        // The first match differs from i for a repeated name: in torso, arm, arm the joint at 2
        // finds 1 and fails.
        if (j.name.empty() || FindJoint(joints, j.name) != int(i))
            c.Fail(here + "/name", "a joint name not used before");
        if (j.parent.empty()) continue;
        const auto parent = FindJoint(joints, j.parent);
        // Requiring an earlier index also rules out a joint being its own parent and any cycle.
        if (!parent || *parent >= int(i)) c.Fail(here + "/parent", "the name of a joint listed before this one");
    }
}

}  // namespace engine::animation
