#pragma once
// World: owns the scene objects, the clock, the routine scheduler and the engine systems, and
// runs the frame loop. Everything happens on one thread.
//
// One Tick(dt), in this order:
//   1. input phase of the systems (pointer events reach UI rectangles)
//   2. start handlers of components enabled since the last start phase, in creation order
//   3. as many fixed physics steps as the accumulated time asks: systems, then components
//   4. frame handlers, in creation order
//   5. timed routines and delayed calls that are due
//   6. tween phase (completion callbacks run here)
//   7. navigation phase (agents move their objects), camera phase (rigs follow their targets),
//      then late frame handlers (labels facing the camera)
//   8. deferred destruction, then a pending scene load
//   9. render phase (systems only; there is none headless)
//
// A world is its thread's current world from its making, at every frame and around every handler
// (world_context.h); what the game reaches through class-wide names lives in its context.
//
// Exceptions thrown by handlers, routines or callbacks never leave Tick: each is written to the
// log as an error and the loop goes on with the next handler.

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/result.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_context.h"
#include "engine/core/world_system.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// Progress of a scene load; shared between the world and whoever asked for the load.
struct SceneLoadOperation {
    int buildIndex = -1;
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;  // 0 .. 1
    std::string error;
};

class World {
  public:
    // Builds the objects of the scene with the given build index into the world.
    using SceneLoader = std::function<Result<void>(World&, int buildIndex)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RoutineScheduler& routines() { return routines_; }
    // The state this world keeps for code that spells a static (world_context.h).
    // Reaching the context never changes the world itself, so a const world hands it out too.
    WorldContext& context() const { return context_; }
    // Makes this world the thread's current world (until another is).
    void MakeCurrent() { detail::SetCurrentWorld(*this); }
    // Room for `more` delayed calls (Component::CallLater) waiting at once, on top of what earlier
    // calls reserved, so that scheduling them grows no list.
    void ReserveCalls(std::size_t more) {
        reservedCalls_ += more;
        delayedCalls_.reserve(reservedCalls_);
    }

    // ---- objects ----
    SceneObject& CreateObject(std::string name, Placement* parent = nullptr);
    // Deferred to the end of the frame (phase 8). Outside a frame it happens at once, unless a
    // handler is running (then at the end of the next frame). The target is invisible to queries
    // from the call on. Destroying twice is harmless.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // At once, handlers included: for scene unloads and teardown, never from inside a handler
    // of the object being destroyed.
    void DestroyImmediate(SceneObject& object);

    // Roots in creation order (objects without a parent).
    std::vector<SceneObject*> roots() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // ---- queries (objects pending destruction are skipped) ----
    // Each query below, and each lookup of a component by type on an object (GetComponent and
    // its kin), walks objects or components: it counts as one scan. A steady frame of play
    // makes none; tests and benchmarks read the count.
    std::uint64_t scanCount() const { return scans_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    SceneObject* FindWithTag(std::string_view tag) const;                      // first active
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;  // every active
    SceneObject* Find(std::string_view name) const;                            // first active

    // ---- construction scope ----
    // While a scope is open, new objects and components get no lifecycle handlers; when the
    // outermost scope closes, creation and enable handlers run for everything built inside it,
    // in creation order. Templates and scenes are built this way so that every field and
    // reference is in place before any handler runs.
    class ConstructionScope {
      public:
        explicit ConstructionScope(World& w) : world_(w) { ++world_.constructionDepth_; }
        ~ConstructionScope() { world_.CloseConstruction(); }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

      private:
        World& world_;
    };

    // ---- frame loop ----
    void Tick(float dt);
    std::int64_t frameCount() const { return clock_.frameCount; }
    bool inFrame() const { return inFrame_; }

    // ---- systems ----
    template <class T>
    T& System();  // created on first use with T(World&)
    template <class T>
    T* FindSystem() const;

    // ---- scenes ----
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Replaces the current scene by the one with this build index. Inside a frame the load
    // happens at the end of the frame (phase 8); outside a frame it happens at once.
    std::shared_ptr<SceneLoadOperation> LoadScene(int buildIndex);
    // Completes at the end of the next frame, never within the call.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    int currentSceneIndex() const { return currentScene_; }

    // ---- application ----
    // Runs every quit handler once and marks the world as quitting; the loop driver stops.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // A world whose components never receive a handler: used to check templates and scenes by
    // building them without running any game code.
    void SuppressHandlers() { handlersSuppressed_ = true; }
    bool handlersSuppressed() const { return handlersSuppressed_; }

    // ---- used by SceneObject and Component ----
    void RunEnable(Component& c);
    void RunDisable(Component& c, bool stopRoutines);
    void Register(Component& c);
    void ScheduleCall(Component& owner, double dueTime, std::function<void()> fn);
    void CancelCalls(const Component& owner);

  private:
    friend class SceneObject;  // counts its lookups as scans
    void CloseConstruction();
    void RunStartPhase();
    void RunPhysicsStep();
    // Calls `hook` on every started, active and enabled component of `list` (those whose class
    // implements it, in creation order); components created meanwhile wait for the next phase.
    // The hook is a template argument so each call site compiles to a plain virtual call.
    template <void (Component::*Hook)()>
    void RunStartedHook(const std::vector<Component*>& list, const char* handler);
    void RunDelayedCalls();
    void FlushDestruction();
    void DestroyTree(SceneObject& root);
    void PerformSceneLoad(const std::shared_ptr<SceneLoadOperation>& op);
    template <class F>
    void Guarded(const Component& c, const char* handler, F&& f);

    struct DelayedCall {
        std::shared_ptr<Anchor> owner;
        const Component* ownerPtr;
        double dueTime;
        std::int64_t notBeforeFrame;
        std::function<void()> fn;
    };

    mutable WorldContext context_;    // first: it outlives everything else of the world
    World* currentBefore_ = nullptr;  // the world current when this one was made
    Clock clock_;
    RoutineScheduler routines_{clock_};
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // The components whose class implements each per-frame hook, in creation order.
    std::vector<Component*> physicsStepHooks_;
    std::vector<Component*> frameHooks_;
    std::vector<Component*> lateFrameHooks_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> constructed_;  // built inside the open construction scope
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedCall> delayedCalls_;
    std::size_t reservedCalls_ = 0;  // the sum of every ReserveCalls
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pendingLoads_;
    SceneLoader sceneLoader_;
    std::uint64_t nextCreationIndex_ = 0;
    mutable std::uint64_t scans_ = 0;  // see scanCount
    int constructionDepth_ = 0;
    int currentScene_ = -1;
    bool inFrame_ = false;
    // Handlers running right now (outside a frame: creation and enable handlers of objects being
    // added). A destruction asked for while one runs waits for the end of the next frame, so the
    // component whose handler is on the stack (and the reference AddComponent is about to return)
    // stays valid; it is already invisible to queries.
    int handlerDepth_ = 0;
    int batchDepth_ = 0;  // teardown and scene unloads queue many roots, then flush once
    bool CanFlushNow() const { return !inFrame_ && handlerDepth_ == 0 && batchDepth_ == 0; }
    bool quitRequested_ = false;
    bool handlersSuppressed_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    ++scans_;
    for (Component* c : components_)
        if (!c->dying_ && c->componentType_->template Is<T>(*c) && (includeInactive || c->object().activeInHierarchy()))
            return ComponentType::Cast<T>(c);
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    ++scans_;
    std::vector<T*> out;
    for (Component* c : components_)
        if (!c->dying_ && c->componentType_->template Is<T>(*c) && (includeInactive || c->object().activeInHierarchy()))
            out.push_back(ComponentType::Cast<T>(c));
    return out;
}

template <class T>
T& World::System() {
    if (T* s = FindSystem<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(owned));
    return ref;
}

template <class T>
T* World::FindSystem() const {
    for (auto& [type, system] : systems_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    return nullptr;
}

}  // namespace engine
