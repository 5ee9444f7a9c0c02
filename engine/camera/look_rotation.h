#pragma once
// LookRotation: the rotation whose forward axis (+Z) points along `direction`, with its up axis
// as close to `up` as it can be. A zero direction gives no rotation (identity); a direction
// along `up` picks +Z as the up hint instead.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

}  // namespace engine
