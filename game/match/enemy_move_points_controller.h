#pragma once
// EnemyMovePointsController: the scene's registry of destinations that walking bots have claimed,
// shared by enemies and allies alike (one in the game scene, reached through the game root). A bot
// does not head for a candidate closer than kClearance to a claimed point; it claims its candidate
// before it walks and releases it when it has stopped (or when its move is stopped early).
//
// Points are compared by exact equality of all three components: a claim is the very candidate a
// bot drew, never the navigation-mesh point it was sent to.

#include "engine/core/component.h"
#include "engine/data/registry.h"

#include <glm/vec3.hpp>

#include <vector>

class EnemyMovePointsController : public engine::Component {
  public:
    // World units: a candidate strictly closer than this to a claimed point is refused.
    static constexpr float kClearance = 4.0f;

    // The claimed points in claim order. Empty at creation.
    std::vector<glm::vec3> CurrentPoins;

    bool Contains(const glm::vec3& point) const;
    // True when some claimed point lies strictly closer than kClearance to `point` (3D distance).
    bool IsTooCloseToAClaim(const glm::vec3& point) const;
    // Appends `point` unless it is already claimed.
    void Claim(const glm::vec3& point);
    // Removes the first claimed point equal to `point`, if any.
    void Release(const glm::vec3& point);

    static void RegisterType(engine::data::Registry& r);
};
