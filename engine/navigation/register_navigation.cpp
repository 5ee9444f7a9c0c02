#include "engine/navigation/register_navigation.h"

#include "engine/core/world.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/navigation/navigation_surface.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

using data::Checker;

void RegisterNavigationTypes(data::Registry& r) {
    r.Component<NavigationSurface>("NavigationSurface")
        .Field("agentRadius", &NavigationSurface::agentRadius)
        .Field("agentHeight", &NavigationSurface::agentHeight)
        .Field("agentMaxClimb", &NavigationSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavigationSurface::agentMaxSlope)
        .Field("cellSize", &NavigationSurface::cellSize)
        .Field("cellHeight", &NavigationSurface::cellHeight)
        .Field("maxAgents", &NavigationSurface::maxAgents)
        .Field("avoidance", &NavigationSurface::avoidance)
        .Check([](const NavigationSurface& s, Checker& c) {
            if (!(s.agentRadius >= 0.0f)) c.Fail("/agentRadius", "a radius of 0 or more");
            if (!(s.agentHeight > 0.0f)) c.Fail("/agentHeight", "a height above 0");
            if (!(s.agentMaxClimb >= 0.0f)) c.Fail("/agentMaxClimb", "a climb of 0 or more");
            if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f))
                c.Fail("/agentMaxSlope", "a slope of 0 to 90 degrees (90 excluded)");
            if (!(s.cellSize >= 0.01f)) c.Fail("/cellSize", "a cell size of 0.01 or more");
            if (!(s.cellHeight >= 0.01f)) c.Fail("/cellHeight", "a cell height of 0.01 or more");
            if (s.maxAgents < 1 || s.maxAgents > 4096) c.Fail("/maxAgents", "1 to 4096 agents");
        });

    r.Component<NavigationAgent>("NavigationAgent")
        .Field("speed", &NavigationAgent::speed)
        .Field("acceleration", &NavigationAgent::acceleration)
        .Field("angularSpeed", &NavigationAgent::angularSpeed)
        .Field("radius", &NavigationAgent::radius)
        .Field("height", &NavigationAgent::height)
        .Field("stoppingDistance", &NavigationAgent::stoppingDistance)
        .Check([](const NavigationAgent& a, Checker& c) {
            if (!(a.speed >= 0.0f)) c.Fail("/speed", "a speed of 0 or more");
            if (!(a.acceleration > 0.0f)) c.Fail("/acceleration", "an acceleration above 0");
            if (!(a.angularSpeed >= 0.0f)) c.Fail("/angularSpeed", "a turning speed of 0 or more");
            if (!(a.radius >= 0.0f)) c.Fail("/radius", "a radius of 0 or more");
            if (!(a.height > 0.0f)) c.Fail("/height", "a height above 0");
            if (!(a.stoppingDistance >= 0.0f)) c.Fail("/stoppingDistance", "a distance of 0 or more");
        });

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
