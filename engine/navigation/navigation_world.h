#pragma once
// NavigationWorld: the world's navigation mesh and crowd (one per World,
// `world.System<NavigationWorld>()`). The mesh is built when a scene with a NavigationSurface
// loads (BuildFromScene by hand elsewhere, for tests and tools); every frame, in the navigation
// phase, the crowd steps and each agent moves its object.

#include "engine/core/result.h"
#include "engine/core/world_system.h"
#include "engine/navigation/navigation_mesh.h"
#include "engine/navigation/navigation_surface.h"

#include <memory>
#include <vector>

class dtCrowd;

namespace engine {

class NavigationAgent;
class World;

// The floor and obstacle geometry of the world's enabled colliders on active objects.
NavigationSource CollectNavigationSource(World& world);

class NavigationWorld : public WorldSystem {
  public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Builds the mesh from the world's colliders with the settings of its NavigationSurface (or
    // the defaults when it has none), and places every enabled agent on it.
    Result<void> BuildFromScene();
    Result<void> Build(const NavigationSource& source, const NavigationBuildSettings& settings, int maxAgents = 256,
                       AvoidanceQuality avoidance = AvoidanceQuality::Medium);

    const NavigationMesh& mesh() const { return mesh_; }
    NavigationHit NearestPoint(const glm::vec3& point, float maxDistance, AreaMask areaMask = kAllAreas) const {
        return mesh_.NearestPoint(point, maxDistance, areaMask);
    }
    dtCrowd* crowd() const { return crowd_; }

    void OnNavigationPhase(float dt) override;
    void OnSceneLoaded(int buildIndex) override;

    // ---- used by NavigationAgent ----
    void Add(NavigationAgent& agent);
    void Remove(NavigationAgent& agent);

  private:
    void Place(NavigationAgent& agent);
    void Unplace(NavigationAgent& agent);
    void Step(NavigationAgent& agent, float dt);

    World& world_;
    NavigationMesh mesh_;
    dtCrowd* crowd_ = nullptr;
    float maxAgentRadius_ = 1.0f;  // of the crowd
    AvoidanceQuality avoidance_ = AvoidanceQuality::Medium;
    std::vector<NavigationAgent*> agents_;  // enabled, in the order they were enabled
};

}  // namespace engine
