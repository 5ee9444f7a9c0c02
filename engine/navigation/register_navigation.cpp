#include "engine/navigation/register_navigation.h"

#include "engine/core/world.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/navigation/navigation_surface.h"
#include "engine/navigation/navigation_world.h"

namespace engine {
using data::Range;

void RegisterNavigationTypes(data::Registry& r) {
    // A navigation surface serves characters of a character's size (a radius of 1e6 leaves no
    // mesh to walk), and cells small enough to build in a few milliseconds.
    r.Component<NavigationSurface>("NavigationSurface")
        .Field("agentRadius", &NavigationSurface::agentRadius, Range{0, 5, "a radius", "m"})
        .Field("agentHeight", &NavigationSurface::agentHeight, Range{0.1, 20, "a height", "m"})
        .Field("agentMaxClimb", &NavigationSurface::agentMaxClimb, Range{0, 10, "a climb", "m"})
        .Field("agentMaxSlope", &NavigationSurface::agentMaxSlope, Range{0, 89.9, "a slope", "degrees"})
        .Field("cellSize", &NavigationSurface::cellSize, Range{0.05, 2, "a cell size", "m"})
        .Field("cellHeight", &NavigationSurface::cellHeight, Range{0.01, 2, "a cell height", "m"})
        .Field("maxAgents", &NavigationSurface::maxAgents, Range{1, 4096, "a number of agents"})
        .Field("avoidance", &NavigationSurface::avoidance);

    r.Component<NavigationAgent>("NavigationAgent")
        .Field("speed", &NavigationAgent::speed, Range{0, 50, "a speed", "m/s"})
        .Field("acceleration", &NavigationAgent::acceleration, Range{0.1, 1000, "an acceleration", "m/s²"})
        .Field("angularSpeed", &NavigationAgent::angularSpeed, Range{0, 7200, "a turning speed", "degrees/s"})
        .Field("radius", &NavigationAgent::radius, Range{0, 5, "a radius", "m"})
        .Field("height", &NavigationAgent::height, Range{0.1, 20, "a height", "m"})
        .Field("stoppingDistance", &NavigationAgent::stoppingDistance, Range{0, 50, "a distance", "m"});

    // A scene with a NavigationSurface must give a mesh: build it once while checking the data.
    r.AddSceneCheck("navigation mesh", [](World& built, data::ReadContext& ctx) {
        const NavigationSurface* surface = built.FindObjectOfType<NavigationSurface>(true);
        if (!surface) return;
        NavigationMesh mesh;
        if (auto result = mesh.Build(CollectNavigationSource(built), surface->buildSettings()); !result)
            ctx.FailMessage(
                "expected a scene whose navigation mesh can be built (from its colliders with the "
                "navigationRole Floor or Obstacle), got: " +
                result.error().message);
    });
}

}  // namespace engine
