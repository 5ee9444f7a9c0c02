#include "game/hook/hook_victim.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

#include <unordered_map>

namespace {

// The victims of one world, by their object: a slot of the world's context, so that two worlds on
// one thread never share it (a world's victims leave as it is torn down, and the map goes with it).
struct WorldVictims {
    std::unordered_map<const engine::SceneObject*, HookVictim*> byObject;
};

WorldVictims& VictimsOf(const engine::World& world) { return world.context().Slot<WorldVictims>(); }

}  // namespace

HookVictim* HookVictim::On(const engine::SceneObject& object) {
    const WorldVictims* victims = object.world().context().FindSlot<WorldVictims>();
    if (!victims) return nullptr;
    const auto found = victims->byObject.find(&object);
    return found == victims->byObject.end() || found->second->object().destroyRequested() ? nullptr : found->second;
}

std::size_t HookVictim::CountIn(const engine::World& world) {
    const WorldVictims* victims = world.context().FindSlot<WorldVictims>();
    return victims ? victims->byObject.size() : 0;
}

void HookVictim::OnCreated() {
    VictimsOf(world()).byObject.emplace(&object(), this);
    if (engine::SceneObject* body = RootGO.get())
        bodyRenderer_ = engine::HandleTo(body->GetComponent<engine::render::MeshRenderer>());
}

engine::render::MeshRenderer* HookVictim::bodyRenderer() const {
    if (!bodyRenderer_)
        if (engine::SceneObject* body = RootGO.get())
            bodyRenderer_ = engine::HandleTo(body->GetComponent<engine::render::MeshRenderer>());
    return bodyRenderer_.get();
}

void HookVictim::OnDestroyed() {
    auto& byObject = VictimsOf(world()).byObject;
    const auto found = byObject.find(&object());
    if (found != byObject.end() && found->second == this) byObject.erase(found);
}
