#pragma once
// Services that live for the application's life rather than for a scene: the preferences
// store, the analytics and ad-mediation services, network reachability. The program (or a
// test) owns each service and registers it with a world; components look it up by type.
//
//   engine::Services::Set<engine::Preferences>(&prefs);   // the owner, for the service's life
//   if (auto* p = engine::Services::Find<engine::Preferences>()) p->SetInt("Level", 2);
//
// Registrations belong to a world (a slot of its context, world_context.h): Set and Find use the
// thread's current world, SetIn a given one. A ServiceScope registers a service for the length
// of a scope (tests, the program's main) with the world current when it begins.

#include "engine/core/world_context.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

class Services {
  public:
    template <class T>
    static void Set(T* service) {
        SetIn(CurrentContext(), service);
    }
    template <class T>
    static void SetIn(WorldContext& context, T* service) {
        auto& m = context.Slot<Services>().map_;
        if (service)
            m[std::type_index(typeid(T))] = service;
        else
            m.erase(std::type_index(typeid(T)));
    }
    template <class T>
    static T* Find() {
        const Services* s = CurrentContext().FindSlot<Services>();
        if (!s) return nullptr;
        auto it = s->map_.find(std::type_index(typeid(T)));
        return it == s->map_.end() ? nullptr : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<std::type_index, void*> map_;
};

// Registers `service` with the current world for the scope's length, then puts back what that
// world had before. A scope that ends after its world does nothing more.
template <class T>
class ServiceScope {
  public:
    explicit ServiceScope(T& service)
        : world_(CurrentWorld()), context_(CurrentContext()), previous_(Services::Find<T>()) {
        Services::SetIn<T>(context_, &service);
    }
    ~ServiceScope() {
        if (!world_ || detail::WorldLives(world_)) Services::SetIn<T>(context_, previous_);
    }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

  private:
    World* world_;  // null: the thread's own context
    WorldContext& context_;
    T* previous_;
};

}  // namespace engine
