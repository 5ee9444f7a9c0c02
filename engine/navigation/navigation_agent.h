#pragma once
// NavigationAgent: walks its scene object over the navigation mesh, in the scene's crowd (agents
// steer around each other).
//
// Contract:
// - Enabling places the agent on the mesh at its object's current position; disabling takes it
//   out of the crowd. An agent whose object is farther than `kPlacementReach` from the mesh is
//   off the mesh: that is written to the log once (until it is placed again) and it stays still.
// - The agent moves its object once per frame, in the navigation phase (after frame handlers
//   and routines, before late handlers), and turns it to face where it walks.
// - SetDestination starts a walk to the mesh point nearest the destination. The walk ends when
//   the agent is within 0.1 units (plus `stoppingDistance`) of it, or has been slower than 10%
//   of `speed` for 0.5 s (stuck, or blocked by other agents), or on Stop(). "Slower" is judged
//   both by the crowd's velocity and by where the agent got to: one that has moved less than
//   10% of `speed` x 0.5 s over a stretch of 0.5 s counts as stuck too, however fast the crowd
//   steers it (an agent pressing towards a goal at the mesh's edge jitters in place). The agent
//   then stands still and does not set off again by itself.
// - velocity() reads exactly zero whenever the agent is not walking (arrived, stopped, stuck,
//   disabled, off the mesh), and never while it walks (an agent that has not picked up speed yet
//   reads a tiny velocity towards its destination).
// - An object moved by something else while its agent is enabled puts the agent back on the mesh
//   where the object now is (the walk ends).

#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace engine {

class NavigationWorld;

class NavigationAgent : public Component {
  public:
    static constexpr float kPlacementReach = 1.0f;   // world units
    static constexpr float kArrivalDistance = 0.1f;  // world units
    static constexpr float kStuckSpeedFraction = 0.1f;
    static constexpr float kStuckSeconds = 0.5f;

    // ---- designer fields ----
    float speed = 3.5f;           // world units per second
    float acceleration = 8.0f;    // world units per second squared
    float angularSpeed = 720.0f;  // degrees per second the object turns towards where it walks
    float radius = 0.5f;          // for steering around other agents
    float height = 2.0f;
    float stoppingDistance = 0.0f;  // added to the arrival distance

    // Starts a walk; false (and no walk) when the agent is not on the mesh or no mesh point is
    // near the destination (a non-finite destination included).
    bool SetDestination(const glm::vec3& destination);
    // Ends the walk at once; the agent stands where it is.
    void Stop();

    const glm::vec3& destination() const { return destination_; }  // the mesh point walked to
    glm::vec3 velocity() const;                                    // world units per second
    bool isOnMesh() const { return crowdIndex_ >= 0; }
    bool isWalking() const { return walking_; }

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    friend class NavigationWorld;

    NavigationWorld* navigation_ = nullptr;  // set while enabled
    int crowdIndex_ = -1;
    glm::vec3 destination_{0.0f};
    glm::vec3 lastWritten_{0.0f};  // where the agent last put its object
    float slowSeconds_ = 0.0f;
    glm::vec3 progressFrom_{0.0f};  // where the current progress stretch began
    float progressSeconds_ = 0.0f;  // how long it has lasted
    float appliedSpeed_ = -1.0f;
    bool walking_ = false;
    bool reportedOffMesh_ = false;
};

}  // namespace engine
