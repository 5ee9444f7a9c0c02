#pragma once
// SceneObject: a named, tagged node of the scene with a placement and components. Objects are
// created and owned by their World; destruction is deferred to the end of the frame.

#include "engine/core/assert.h"
#include "engine/core/handle.h"
#include "engine/core/placement.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class World;

class SceneObject {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }
    Placement& placement() { return placement_; }
    const Placement& placement() const { return placement_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        GA_ASSERT(layer >= 0 && layer < 32, "layers are 0 to 31");
        layer_ = layer;
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Roots marked so survive scene loads (services that live for the application's life).
    bool outlivesSceneLoads() const { return outlivesSceneLoads_; }
    void SetOutlivesSceneLoads(bool v) { outlivesSceneLoads_ = v; }

    // Adds a component; its creation and enable handlers run at once when the object is active
    // (or when the enclosing construction scope closes, for templates and scenes).
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args);

    // Lookups by type (the component's own type or a base of it). Each counts as one scan of
    // its world (World::scanCount).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Searches this object, then its subtree depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Searches this object, then its parents.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Handle<SceneObject> handle() { return Handle<SceneObject>(anchor_, this); }
    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }
    bool destroyRequested() const { return dying_; }

  private:
    friend class World;
    friend class Placement;
    static bool IsDying(const Component& c);
    void CountScan() const;
    // The first live component that is a T, without counting a scan.
    template <class T>
    T* FirstOfType() const;
    template <class T>
    T* FirstInSubtree(bool includeInactive) const;
    void AttachComponent(std::unique_ptr<Component> c);
    void OnParentChanged(bool wasActiveInHierarchy);
    void RefreshActiveInHierarchy();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    Placement placement_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Anchor> anchor_ = std::make_shared<Anchor>();
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool outlivesSceneLoads_ = false;
    bool dying_ = false;
};

}  // namespace engine

#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace engine {

template <class T, class... Args>
requires std::is_base_of_v<Component, T> T& SceneObject::AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    static_cast<Component&>(*owned).componentType_ = &ComponentType::Of<T>();
    AttachComponent(std::move(owned));
    return ref;
}

template <class T>
T* SceneObject::FirstOfType() const {
    for (auto& c : components_)
        if (!IsDying(*c) && c->componentType_->template Is<T>(*c)) return ComponentType::Cast<T>(c.get());
    return nullptr;
}

template <class T>
T* SceneObject::GetComponent() const {
    CountScan();
    return FirstOfType<T>();
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    CountScan();
    std::vector<T*> out;
    for (auto& c : components_)
        if (!IsDying(*c) && c->componentType_->template Is<T>(*c)) out.push_back(ComponentType::Cast<T>(c.get()));
    return out;
}

template <class T>
T* SceneObject::FirstInSubtree(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = FirstOfType<T>()) return t;
    for (Placement* child : placement_.children())
        if (auto* t = child->object().FirstInSubtree<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    CountScan();
    return FirstInSubtree<T>(includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    CountScan();
    for (const Placement* p = &placement_; p; p = p->parent())
        if (auto* t = p->object().FirstOfType<T>()) return t;
    return nullptr;
}

}  // namespace engine
