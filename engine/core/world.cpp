#include "engine/core/world.h"
#include "engine/core/assert.h"

#include "engine/core/log.h"

#include <algorithm>
#include <exception>

namespace engine {

World::World() : currentBefore_(detail::WorldMade(*this)) {}

World::~World() {
    // Teardown: destruction handlers run for everything still alive, roots in creation order.
    inFrame_ = false;
    ++batchDepth_;  // one flush for all roots: flushing per root is quadratic in the object count
    for (SceneObject* root : roots()) Destroy(*root);
    --batchDepth_;
    FlushDestruction();
    // Systems go last-made first, each taken out of the list before it is destroyed: a system's
    // teardown may still reach the systems made before it (the replay recorder unhooks itself
    // from the user interface it found when it was made), and never finds one already gone.
    // (Clearing the list in order left such a lookup reading a destroyed entry.)
    while (!systems_.empty()) {
        std::unique_ptr<WorldSystem> last = std::move(systems_.back().second);
        systems_.pop_back();
        last.reset();
    }
    detail::WorldGone(*this, currentBefore_);
}

template <class F>
void World::Guarded(const Component& c, const char* handler, F&& f) {
    ++handlerDepth_;
    struct Leave {
        int& depth;
        World* currentBefore;
        ~Leave() {
            --depth;
            detail::RestoreCurrentWorld(currentBefore);
        }
    } leave{handlerDepth_, detail::ExchangeCurrentWorld(*this)};
    try {
        f();
    } catch (const std::exception& e) {
        log::Error(c.typeName() + "." + handler + " on '" + c.object().name() + "' threw: " + e.what());
    } catch (...) {
        log::Error(c.typeName() + "." + handler + " on '" + c.object().name() + "' threw an unknown exception");
    }
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, Placement* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.placement_.parent_ = parent;
        parent->children_.push_back(&o.placement_);
        o.RefreshActiveInHierarchy();
    }
    return o;
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->placement().parent()) out.push_back(o.get());
    return out;
}

void World::Register(Component& c) {
    GA_ASSERT(c.componentType_, "a component joins its world through SceneObject::AddComponent");
    c.creationIndex_ = nextCreationIndex_++;
    components_.push_back(&c);
    if (c.componentType_->Implements(kPhysicsStepHook)) physicsStepHooks_.push_back(&c);
    if (c.componentType_->Implements(kFrameHook)) frameHooks_.push_back(&c);
    if (c.componentType_->Implements(kLateFrameHook)) lateFrameHooks_.push_back(&c);
    if (constructionDepth_ > 0) {
        constructed_.push_back(&c);
        return;
    }
    if (c.object().activeInHierarchy()) RunEnable(c);
}

void World::CloseConstruction() {
    GA_ASSERT(constructionDepth_ > 0, "a construction scope ends that never began");
    if (--constructionDepth_ > 0) return;
    std::vector<Component*> built;
    built.swap(constructed_);
    for (Component* c : built)
        if (!c->dying_ && c->object().activeInHierarchy()) RunEnable(*c);
}

void World::RunEnable(Component& c) {
    if (constructionDepth_ > 0 || c.dying_ || handlersSuppressed_) return;
    if (!c.created_) {
        c.created_ = true;
        Guarded(c, "OnCreated", [&] { c.OnCreated(); });
        // The creation handler may have disabled it, deactivated or destroyed its object.
        if (c.dying_ || !c.object().activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enableReceived_) {
        c.enableReceived_ = true;
        Guarded(c, "OnEnabled", [&] { c.OnEnabled(); });
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

void World::RunDisable(Component& c, bool stopRoutines) {
    if (c.enableReceived_ && !handlersSuppressed_) {
        c.enableReceived_ = false;
        Guarded(c, "OnDisabled", [&] { c.OnDisabled(); });
    }
    if (stopRoutines) routines_.StopAll(c);
}

void World::Destroy(SceneObject& object) {
    if (object.dying_) return;
    // Mark the subtree so queries skip it at once; handlers run at the end of the frame.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->dying_ = true;
        for (auto& c : o->components_) c->dying_ = true;
        for (Placement* child : o->placement_.children()) stack.push_back(&child->object());
    }
    destroyQueue_.push_back(&object);
    if (CanFlushNow()) FlushDestruction();
}

void World::Destroy(Component& component) {
    if (component.dying_) return;
    component.dying_ = true;
    componentDestroyQueue_.push_back(&component);
    if (CanFlushNow()) FlushDestruction();
}

void World::DestroyImmediate(SceneObject& object) {
    if (!object.dying_) {
        Destroy(object);  // marks the subtree and queues it
    }
    FlushDestruction();
}

// Runs disable and destruction handlers for a subtree (parents first) and stops its routines.
void World::DestroyTree(SceneObject& root) {
    std::vector<SceneObject*> order{&root};
    for (std::size_t i = 0; i < order.size(); ++i)
        for (Placement* child : order[i]->placement_.children()) order.push_back(&child->object());
    for (SceneObject* o : order) {
        o->dying_ = true;
        for (auto& c : o->components_) c->dying_ = true;
    }
    for (SceneObject* o : order)
        for (auto& c : o->components_) {
            RunDisable(*c, true);
            if (c->created_) {
                c->created_ = false;
                Guarded(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
            }
            CancelCalls(*c);
        }
}

void World::FlushDestruction() {
    // Handlers of dying objects may destroy more: loop until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<SceneObject*> objects;
        objects.swap(destroyQueue_);
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);

        for (Component* c : comps) {
            if (c->object().dying_) continue;  // goes with its object
            RunDisable(*c, true);
            if (c->created_) {
                c->created_ = false;
                Guarded(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
            }
            CancelCalls(*c);
        }
        for (SceneObject* o : objects) DestroyTree(*o);

        // Nothing may point at the dying components or objects once they are freed.
        const auto dying = [](Component* c) { return c->dying_; };
        std::erase_if(components_, dying);
        std::erase_if(physicsStepHooks_, dying);
        std::erase_if(frameHooks_, dying);
        std::erase_if(lateFrameHooks_, dying);
        std::erase_if(startQueue_, [](Component* c) { return c->dying_; });
        std::erase_if(constructed_, [](Component* c) { return c->dying_; });
        for (Component* c : comps) {
            if (c->object().dying_) continue;
            auto& list = c->object().components_;
            routines_.StopAll(*c);
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (SceneObject* o : objects) o->placement_.DetachFromParent();
        std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) {
            if (!o->dying_) return false;
            for (auto& c : o->components_) c->anchor_->alive = false;
            return true;
        });
    }
}

// ---------------------------------------------------------------- queries

SceneObject* World::FindWithTag(std::string_view tag) const {
    ++scans_;
    for (auto& o : objects_)
        if (!o->dying_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    ++scans_;
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->dying_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

SceneObject* World::Find(std::string_view name) const {
    ++scans_;
    for (auto& o : objects_)
        if (!o->dying_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleCall(Component& owner, double dueTime, std::function<void()> fn) {
    delayedCalls_.push_back({owner.anchor(), &owner, dueTime, clock_.frameCount + 1, std::move(fn)});
}

void World::CancelCalls(const Component& owner) {
    for (auto& call : delayedCalls_)
        if (call.ownerPtr == &owner) call.owner.reset();
}

void World::RunDelayedCalls() {
    if (delayedCalls_.empty()) return;
    // Calls scheduled by a call run on a later frame; index loop as the list may grow.
    const std::size_t n = delayedCalls_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto& call = delayedCalls_[i];
        if (!call.owner || !call.owner->alive) {
            call.owner.reset();
            continue;
        }
        if (clock_.frameCount < call.notBeforeFrame || clock_.time + 1e-7 < call.dueTime) continue;
        auto fn = std::move(call.fn);
        const Component* owner = call.ownerPtr;
        call.owner.reset();
        try {
            fn();
        } catch (const std::exception& e) {
            log::Error(owner->typeName() + " delayed call threw: " + e.what());
        }
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return !c.owner; });
}

// ---------------------------------------------------------------- frame loop

void World::RunStartPhase() {
    // Components enabled by a start handler start in the same phase (index loop: it grows).
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        Guarded(*c, "OnStart", [&] { c->OnStart(); });
    }
    startQueue_.clear();
}

template <void (Component::*Hook)()>
void World::RunStartedHook(const std::vector<Component*>& list, const char* handler) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->isActiveAndEnabled()) Guarded(*c, handler, [&] { (c->*Hook)(); });
    }
}

void World::RunPhysicsStep() {
    for (auto& [type, system] : systems_) system->OnPhysicsStep();
    RunStartedHook<&Component::OnPhysicsStep>(physicsStepHooks_, "OnPhysicsStep");
    ++clock_.physicsStepCount;
}

void World::Tick(float dt) {
    GA_ASSERT(!inFrame_, "Tick is not re-entrant");
    MakeCurrent();
    inFrame_ = true;
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += dt;

    for (auto& [type, system] : systems_) system->OnInputPhase();
    RunStartPhase();

    clock_.physicsAccumulator += clock_.deltaTime;
    // A small tolerance so that 0.02 s frames give exactly one step each.
    while (clock_.physicsAccumulator + 1e-6 >= clock_.fixedDeltaTime) {
        clock_.physicsAccumulator -= clock_.fixedDeltaTime;
        RunPhysicsStep();
    }
    if (clock_.physicsAccumulator < 0) clock_.physicsAccumulator = 0;

    RunStartedHook<&Component::OnFrame>(frameHooks_, "OnFrame");

    routines_.ResumeDue();
    RunDelayedCalls();

    for (auto& [type, system] : systems_) system->OnTweenPhase(clock_.deltaTime);
    for (auto& [type, system] : systems_) system->OnNavigationPhase(clock_.deltaTime);
    for (auto& [type, system] : systems_) system->OnCameraPhase(clock_.deltaTime);
    RunStartedHook<&Component::OnLateFrame>(lateFrameHooks_, "OnLateFrame");

    FlushDestruction();
    inFrame_ = false;
    if (!pendingLoads_.empty()) {
        // Only the newest request counts; asynchronous ones complete a frame after they were made.
        auto op = pendingLoads_.back();
        const bool due = op->progress >= 0.5f;
        if (due) {
            pendingLoads_.clear();
            PerformSceneLoad(op);
        } else {
            op->progress = 0.5f;
        }
    }

    for (auto& [type, system] : systems_) system->OnRenderPhase();
}

// ---------------------------------------------------------------- scenes

std::shared_ptr<SceneLoadOperation> World::LoadScene(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex = buildIndex;
    op->progress = 0.5f;  // due at the end of this frame
    if (inFrame_) {
        pendingLoads_.push_back(op);
    } else {
        PerformSceneLoad(op);
    }
    return op;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex = buildIndex;
    op->progress = 0.0f;  // 0.5 at the end of the current or next frame, done a frame later
    pendingLoads_.push_back(op);
    return op;
}

void World::PerformSceneLoad(const std::shared_ptr<SceneLoadOperation>& op) {
    for (auto& [type, system] : systems_) system->OnSceneUnloading();
    ++batchDepth_;  // queue every root, then flush once
    for (SceneObject* root : roots())
        if (!root->outlivesSceneLoads_ && !root->dying_) Destroy(*root);
    --batchDepth_;
    const bool wasInFrame = inFrame_;
    inFrame_ = false;
    FlushDestruction();
    inFrame_ = wasInFrame;
    // Calls and routines of persistent objects survive; nothing else is left.
    if (!sceneLoader_) {
        op->failed = true;
        op->error = "no scene loader is set";
    } else if (auto r = sceneLoader_(*this, op->buildIndex); !r) {
        op->failed = true;
        op->error = r.error().message;
        log::Error(r.error().message);
    }
    currentScene_ = op->buildIndex;
    op->progress = 1.0f;
    op->isDone = true;
    if (!op->failed)
        for (auto& [type, system] : systems_) system->OnSceneLoaded(op->buildIndex);
}

// ---------------------------------------------------------------- application

void World::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->created_ && c->isActiveAndEnabled()) Guarded(*c, "OnQuit", [&] { c->OnQuit(); });
    }
}

}  // namespace engine
