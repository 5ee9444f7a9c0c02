#pragma once
// Component: behaviour attached to a scene object. Override the handlers you need; the world
// calls them in the order of the frame loop (see world.h):
//
//   OnCreated    once, when its object is first active (also for a disabled component)
//   OnEnabled    after OnCreated, and on every re-enable / re-activation
//   OnStart      once in its life, in the start phase before its first frame handler
//   OnPhysicsStep every fixed physics step           (enabled, on an active object, started)
//   OnFrame       every frame                        (the same)
//   OnLateFrame   every frame, after navigation agents moved (camera rigs, labels)
//   OnDisabled   on disable, on deactivation of its object and before destruction
//   OnDestroyed  on destruction or scene unload (only if OnCreated ran)
//   OnQuit       when the application quits
//
// Deactivating the object stops every timed routine of its components; disabling the component
// alone stops its handlers but not its routines. Delayed calls (CallLater) survive both and are
// dropped only when the component is destroyed.

#include "engine/core/handle.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class SceneObject;
class Placement;
class World;
class ComponentType;

// The per-frame hooks a component class may implement, as bits.
enum ComponentHook : std::uint8_t {
    kPhysicsStepHook = 1,
    kFrameHook = 2,
    kLateFrameHook = 4,
};

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Placement& placement() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // The component's class (set as it is added to its object).
    const ComponentType& componentType() const { return *componentType_; }

    // A sibling component on the same object (first match), or null.
    template <class T>
    T* GetComponent() const;

    // Timed routines (see routine.h).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& routine);  // also empties the handle
    void StopRoutines();
    bool IsRoutineRunning(RoutineHandle routine) const;

    // Calls `fn` after `seconds` of game time (on a later frame, in the routine phase).
    void CallLater(float seconds, std::function<void()> fn);
    void CancelCalls();

    // The component's type name, for messages (demangled C++ name without namespaces).
    std::string typeName() const;

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

  protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnQuit() {}

  private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;
    friend class ComponentType;

    // The per-frame hooks a component class may implement, as bits.
    enum ComponentHook : std::uint8_t {
        kPhysicsStepHook = 1,
        kFrameHook = 2,
        kLateFrameHook = 4,
    };

    // The per-frame hooks T overrides (ComponentHook bits). A hook T does not override names
    // Component's own; one T (or a base between) overrides is either of another class or, when
    // not public, not even nameable from here.
    template <class T>
    static constexpr std::uint8_t HooksOf() {
        using Own = void (Component::*)();
        std::uint8_t hooks = 0;
        if constexpr (!requires { &T::OnPhysicsStep; }) {
            hooks |= kPhysicsStepHook;
        } else if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), Own>) {
            hooks |= kPhysicsStepHook;
        }
        if constexpr (!requires { &T::OnFrame; }) {
            hooks |= kFrameHook;
        } else if constexpr (!std::is_same_v<decltype(&T::OnFrame), Own>) {
            hooks |= kFrameHook;
        }
        if constexpr (!requires { &T::OnLateFrame; }) {
            hooks |= kLateFrameHook;
        } else if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), Own>) {
            hooks |= kLateFrameHook;
        }
        return hooks;
    }

    SceneObject* object_ = nullptr;
    const ComponentType* componentType_ = nullptr;
    std::shared_ptr<Anchor> anchor_ = std::make_shared<Anchor>();
    std::uint64_t creationIndex_ = 0;
    std::uint32_t routineCount_ = 0;
    bool enabled_ = true;
    bool created_ = false;         // OnCreated ran
    bool enableReceived_ = false;  // OnEnabled ran without a matching OnDisabled
    bool started_ = false;
    bool startQueued_ = false;
    bool dying_ = false;  // destruction requested
};

// A handle to this component that reads empty once it is destroyed.
template <class T>
requires std::is_base_of_v<Component, T> Handle<T> HandleTo(T& component) {
    return Handle<T>(component.anchor(), &component);
}
template <class T>
requires std::is_base_of_v<Component, T> Handle<T> HandleTo(T* component) {
    return component ? HandleTo(*component) : Handle<T>();
}

}  // namespace engine

#include "engine/core/scene_object.h"

template <class T>
T* engine::Component::GetComponent() const {
    return object_->GetComponent<T>();
}
