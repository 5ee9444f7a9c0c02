#include "engine/navigation/navigation_world.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/navigation/navigation_surface.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// How far an agent looks for other agents to steer round, in agent radii.
constexpr float kQueryRangeInRadii = 8.0f;

dtCrowdAgentParams ParamsOf(const NavigationAgent& a, float maxRadius, AvoidanceQuality avoidance) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.0f, maxRadius);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * kQueryRangeInRadii;
    p.pathOptimizationRange = p.radius * 30.0f + 1.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (avoidance != AvoidanceQuality::Off) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;  // the medium-quality sampling set up in Build
    p.queryFilterType = 0;
    return p;
}

// Turns `current` towards the heading of the horizontal direction `dir`, by at most `maxDegrees`.
glm::quat TurnTowards(const glm::quat& current, const glm::vec3& dir, float maxDegrees) {
    const glm::quat target = glm::quat(glm::vec3(0.0f, std::atan2(dir.x, dir.z), 0.0f));
    const float cosHalf = std::min(std::abs(glm::dot(current, target)), 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    if (angle <= maxDegrees || angle <= 1e-4f) return target;
    return glm::slerp(current, target, maxDegrees / angle);
}

}  // namespace

NavigationWorld::NavigationWorld(World& world) : world_(world) {}

NavigationWorld::~NavigationWorld() {
    for (NavigationAgent* a : agents_) {
        a->navigation_ = nullptr;
        a->crowdIndex_ = -1;
        a->walking_ = false;
    }
    dtFreeCrowd(crowd_);
}

Result<void> NavigationWorld::BuildFromScene() {
    const NavigationSurface* surface = world_.FindObjectOfType<NavigationSurface>();
    return Build(CollectNavigationSource(world_), surface ? surface->buildSettings() : NavigationBuildSettings{},
                 surface ? surface->maxAgents : 256, surface ? surface->avoidance : AvoidanceQuality::Medium);
}

Result<void> NavigationWorld::Build(const NavigationSource& source, const NavigationBuildSettings& settings,
                                    int maxAgents, AvoidanceQuality avoidance) {
    for (NavigationAgent* a : agents_) Unplace(*a);
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    auto built = mesh_.Build(source, settings);
    if (!built) return built;
    crowd_ = dtAllocCrowd();
    maxAgentRadius_ = std::max(2.0f * settings.agentRadius, 1.0f);
    // The crowd sorts agents into a grid of cells three times the radius it is given, and each
    // agent's neighbour query visits the cells its query range covers. Cells as wide as the
    // query range of an agent of the mesh's radius visit 2 to 3 cells a side instead of 3 to 4,
    // for the same neighbours (about a tenth of a crowded update). The crowd also uses this
    // radius to find the mesh under an agent it adds, which we place on the mesh ourselves.
    const float gridRadius = std::max(maxAgentRadius_, settings.agentRadius * kQueryRangeInRadii / 3.0f);
    if (!crowd_ || !crowd_->init(std::max(maxAgents, 1), gridRadius, mesh_.detourMesh())) {
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        mesh_.Clear();
        return Error{"the crowd could not be created"};
    }
    // Velocity sampling for steering round other agents: the crowd's default is its most
    // thorough (and costly) setting (High); medium quality is plenty for bots on an open arena.
    avoidance_ = avoidance;
    dtObstacleAvoidanceParams sampling = *crowd_->getObstacleAvoidanceParams(0);
    if (avoidance == AvoidanceQuality::Low) {
        sampling.adaptiveDivs = 5;
        sampling.adaptiveRings = 1;
        sampling.adaptiveDepth = 1;
    } else if (avoidance != AvoidanceQuality::High) {
        sampling.adaptiveDivs = 5;
        sampling.adaptiveRings = 2;
        sampling.adaptiveDepth = 2;
    }
    crowd_->setObstacleAvoidanceParams(0, &sampling);
    for (NavigationAgent* a : agents_) {
        a->reportedOffMesh_ = false;
        Place(*a);
    }
    return Ok();
}

void NavigationWorld::OnSceneLoaded(int buildIndex) {
    if (!world_.FindObjectOfType<NavigationSurface>()) {
        for (NavigationAgent* a : agents_) Unplace(*a);
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        mesh_.Clear();
        return;
    }
    if (auto r = BuildFromScene(); !r)
        log::Error("scene " + std::to_string(buildIndex) +
                   ": the navigation mesh could not be built: " + r.error().message);
}

void NavigationWorld::Add(NavigationAgent& agent) {
    if (agent.navigation_ == this) return;
    agent.navigation_ = this;
    agent.reportedOffMesh_ = false;
    agents_.push_back(&agent);
    Place(agent);
}

void NavigationWorld::Remove(NavigationAgent& agent) {
    if (agent.navigation_ != this) return;
    Unplace(agent);
    agent.navigation_ = nullptr;
    std::erase(agents_, &agent);
}

void NavigationWorld::Place(NavigationAgent& agent) {
    agent.walking_ = false;
    agent.slowSeconds_ = 0.0f;
    if (!crowd_) return;  // placed when the mesh is built
    const glm::vec3 at = agent.placement().position();
    const NavigationHit hit = mesh_.NearestPoint(at, NavigationAgent::kPlacementReach);
    int index = -1;
    if (hit.found) {
        const dtCrowdAgentParams params = ParamsOf(agent, maxAgentRadius_, avoidance_);
        index = crowd_->addAgent(&hit.position.x, &params);
    }
    if (index < 0) {
        if (!agent.reportedOffMesh_)
            log::Warn(agent.object().name() + ": the navigation agent is not on the navigation mesh" +
                      (hit.found ? " (the crowd is full)" : "") + "; it stays where it is");
        agent.reportedOffMesh_ = true;
        return;
    }
    agent.reportedOffMesh_ = false;
    agent.crowdIndex_ = index;
    agent.appliedSpeed_ = agent.speed;
    agent.destination_ = hit.position;
    agent.lastWritten_ = at;
}

void NavigationWorld::Unplace(NavigationAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.walking_ = false;
    agent.slowSeconds_ = 0.0f;
}

void NavigationWorld::OnNavigationPhase(float dt) {
    if (!crowd_ || agents_.empty()) return;
    for (NavigationAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        // Moved by something else since we last placed it: back on the mesh where it is now.
        if (a->placement().position() != a->lastWritten_) {
            Unplace(*a);
            Place(*a);
            if (a->crowdIndex_ < 0) continue;
        }
        if (a->speed != a->appliedSpeed_) {
            const dtCrowdAgentParams params = ParamsOf(*a, maxAgentRadius_, avoidance_);
            crowd_->updateAgentParameters(a->crowdIndex_, &params);
            a->appliedSpeed_ = a->speed;
        }
    }
    if (dt > 0.0f) crowd_->update(dt, nullptr);
    for (std::size_t i = 0; i < agents_.size(); ++i) Step(*agents_[i], dt);
}

void NavigationWorld::Step(NavigationAgent& agent, float dt) {
    if (agent.crowdIndex_ < 0) return;
    const dtCrowdAgent* a = crowd_->getAgent(agent.crowdIndex_);
    const glm::vec3 position = ToVec(a->npos);
    if (agent.walking_) {
        const float speed = glm::length(ToVec(a->vel));
        if (a->targetState == DT_CROWDAGENT_TARGET_FAILED ||
            glm::distance(position, agent.destination_) <=
                NavigationAgent::kArrivalDistance + std::max(agent.stoppingDistance, 0.0f)) {
            agent.Stop();
        } else if (speed <= NavigationAgent::kStuckSpeedFraction * agent.speed) {  // speed 0 too
            agent.slowSeconds_ += dt;
            if (agent.slowSeconds_ >= NavigationAgent::kStuckSeconds) agent.Stop();
        } else {
            agent.slowSeconds_ = 0.0f;
        }
        // Progress over a stretch of kStuckSeconds: steering can keep the crowd's velocity up while
        // the agent only jitters in place.
        if (agent.walking_) {
            agent.progressSeconds_ += dt;
            if (agent.progressSeconds_ >= NavigationAgent::kStuckSeconds) {
                const float least = NavigationAgent::kStuckSpeedFraction * agent.speed * agent.progressSeconds_;
                if (glm::distance(position, agent.progressFrom_) < least) {
                    agent.Stop();
                } else {
                    agent.progressFrom_ = position;
                    agent.progressSeconds_ = 0.0f;
                }
            }
        }
    }
    Placement& p = agent.placement();
    const glm::vec3 v = ToVec(a->vel);
    if (agent.walking_ && v.x * v.x + v.z * v.z > 1e-6f)
        p.SetPositionAndRotation(position,
                                 TurnTowards(p.rotation(), glm::vec3(v.x, 0.0f, v.z), agent.angularSpeed * dt));
    else
        p.SetPosition(position);
    agent.lastWritten_ = p.position();
}

}  // namespace engine
