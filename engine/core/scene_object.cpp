#include "engine/core/scene_object.h"

#include "engine/core/world.h"

#include <algorithm>
#include <array>
#include <span>

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)), placement_(*this) {}

SceneObject::~SceneObject() { anchor_->alive = false; }

bool SceneObject::IsDying(const Component& c) { return c.dying_; }

void SceneObject::CountScan() const { ++world_->scans_; }

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->Register(ref);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    OnParentChanged(was);
}

void SceneObject::RefreshActiveInHierarchy() {
    const Placement* parent = placement_.parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->object().activeInHierarchy_);
}

// Recomputes activeInHierarchy below this object and runs enable/disable handlers on every
// object whose state changed, parents before children.
void SceneObject::OnParentChanged(bool wasActiveInHierarchy) {
    RefreshActiveInHierarchy();
    const bool now = activeInHierarchy_;
    if (now != wasActiveInHierarchy) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.dying_) continue;
            if (now)
                world_->RunEnable(c);
            else
                world_->RunDisable(c, /*stopRoutines=*/true);
        }
    }
    // Children: copy, as handlers may reparent. A handful (the usual case) are copied on the
    // stack, so that showing and hiding objects in a steady frame loop does not allocate.
    const std::vector<Placement*>& children = placement_.children();
    auto visit = [](std::span<Placement* const> kids) {
        for (Placement* child : kids) {
            SceneObject& o = child->object();
            o.OnParentChanged(o.activeInHierarchy_);
        }
    };
    constexpr std::size_t kOnStack = 16;
    if (children.size() <= kOnStack) {
        std::array<Placement*, kOnStack> kids;
        std::copy(children.begin(), children.end(), kids.begin());
        visit(std::span(kids.data(), children.size()));
    } else {
        const std::vector<Placement*> kids = children;
        visit(kids);
    }
}

}  // namespace engine
