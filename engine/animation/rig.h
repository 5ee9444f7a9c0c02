#pragma once
// A rigid-part rig: at most kMaxJoints joints, each a pivot in the body's space (metres, at rest)
// and an optional parent whose motion it follows (an arm follows the torso). The parts of a
// body's mesh name the joints they move with (engine/render/mesh_part.h); the rig itself is the
// body's designer data, beside its mesh.

#include "engine/data/registry.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::animation {

inline constexpr int kMaxJoints = 8;

struct RigJoint {
    std::string name;
    std::string parent;  // empty for a joint that follows only the body
    glm::vec3 pivot{0.0f};

    static void RegisterType(data::Registry& r);
};

// Index of `name` in `joints`, none when absent.
std::optional<int> FindJoint(const std::vector<RigJoint>& joints, std::string_view name);

// Checks a rig for a designer (`at` is the rig's JSON pointer): names set and unique, parents
// named earlier in the list (so a parent's matrix is ready before its children's), at most
// kMaxJoints.
void CheckRig(const std::vector<RigJoint>& joints, std::string_view at, data::Checker& c);

}  // namespace engine::animation
