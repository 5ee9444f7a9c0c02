/*
 * Keeps a plain list of claimed points and answers equality and distance questions about it by
 * linear search.
 */
#include "game/match/enemy_move_points_controller.h"

#include <algorithm>

#include <glm/geometric.hpp>

bool EnemyMovePointsController::Contains(const glm::vec3& point) const {
    return std::find(CurrentPoins.begin(), CurrentPoins.end(), point) != CurrentPoins.end();
}

bool EnemyMovePointsController::IsTooCloseToAClaim(const glm::vec3& point) const {
    return std::any_of(CurrentPoins.begin(), CurrentPoins.end(),
                       [&](const glm::vec3& claimed) { return glm::distance(claimed, point) < kClearance; });
}

void EnemyMovePointsController::Claim(const glm::vec3& point) {
    // Claiming a point twice stores it once, so a single Release frees it.
    if (!Contains(point)) CurrentPoins.push_back(point);
}

void EnemyMovePointsController::Release(const glm::vec3& point) {
    // Erasing keeps the other claims in order; a point that was not claimed changes nothing.
    const auto it = std::find(CurrentPoins.begin(), CurrentPoins.end(), point);
    if (it != CurrentPoins.end()) CurrentPoins.erase(it);
}

// No designer fields: the registry starts empty in every scene.
void EnemyMovePointsController::RegisterType(engine::data::Registry& r) {
    r.Component<EnemyMovePointsController>("EnemyMovePointsController");
}
