/*
 * Tests a point against both ends per axis; NaN coordinates count as outside.
 */
#include "engine/physics/bounds.h"

namespace engine {

bool Bounds::Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

}  // namespace engine
