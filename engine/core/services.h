#pragma once
// Services that live for the application's life rather than for a scene: the preferences
// store, the analytics and ad-mediation services, network reachability. The program (or a
// test) owns each service and registers it here; components look it up by type.
//
//   engine::Services::Set<engine::Preferences>(&prefs);   // the owner, for the service's life
//   if (auto* p = engine::Services::Find<engine::Preferences>()) p->SetInt("Level", 2);
//
// A ServiceScope registers a service for the length of a scope (tests, the program's main).
//
// Registrations belong to the thread that makes them: each world's thread registers its own
// services (one world per thread), and sees none of another thread's.

#include <typeindex>
#include <unordered_map>

namespace engine {

class Services {
  public:
    template <class T>
    static void Set(T* service) {
        if (service)
            Map()[std::type_index(typeid(T))] = service;
        else
            Map().erase(std::type_index(typeid(T)));
    }
    template <class T>
    static T* Find() {
        auto& m = Map();
        auto it = m.find(std::type_index(typeid(T)));
        return it == m.end() ? nullptr : static_cast<T*>(it->second);
    }

  private:
    static std::unordered_map<std::type_index, void*>& Map() {
        thread_local std::unordered_map<std::type_index, void*> map;
        return map;
    }
};

template <class T>
class ServiceScope {
  public:
    explicit ServiceScope(T& service) : previous_(Services::Find<T>()) { Services::Set<T>(&service); }
    ~ServiceScope() { Services::Set<T>(previous_); }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

  private:
    T* previous_;
};

}  // namespace engine
