#pragma once
// WorldSystem: an engine service that lives in a World and takes part in the frame loop
// (physics world, navigation, tweens, user interface, renderer). Systems are created on first
// use with World::System<T>() and called in creation order within each phase.

namespace engine {

class World;

class WorldSystem {
  public:
    virtual ~WorldSystem() = default;

    virtual void OnInputPhase() {}                     // phase 1, before start handlers
    virtual void OnPhysicsStep() {}                    // phase 3, before components' physics handlers
    virtual void OnTweenPhase(float /*dt*/) {}         // phase 6
    virtual void OnNavigationPhase(float /*dt*/) {}    // phase 7, before late handlers
    virtual void OnRenderPhase() {}                    // phase 9
    virtual void OnSceneUnloading() {}                 // before a scene's objects are destroyed
    virtual void OnSceneLoaded(int /*buildIndex*/) {}  // after a scene's objects were created
};

}  // namespace engine
