#pragma once
// NavigationSurface: the scene's navigation settings, on any object of the scene (one per scene).
// A scene that has one gets its navigation mesh built when it loads, from its enabled floor and
// obstacle colliders (Collider::navigationRole); a scene without one has no mesh. A scene whose
// mesh cannot be built is refused when its data is checked.

#include "engine/core/component.h"
#include "engine/navigation/navigation_mesh.h"

#include <cstdint>

namespace engine {

// How thoroughly walking agents steer round each other: the velocities the crowd samples each
// frame. Off keeps only the push apart of agents that overlap (the cheapest); Medium is what the
// game has always used; High is the crowd library's own most thorough setting.
enum class AvoidanceQuality : std::uint8_t { Off, Low, Medium, High };

class NavigationSurface : public Component {
  public:
    // ---- designer fields (world units, degrees) ----
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int maxAgents = 256;  // agents that can walk the mesh at once
    AvoidanceQuality avoidance = AvoidanceQuality::Medium;

    NavigationBuildSettings buildSettings() const {
        return {agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight};
    }

  protected:
    // Makes sure the world has its navigation system when the scene finishes loading.
    void OnCreated() override;
};

}  // namespace engine
