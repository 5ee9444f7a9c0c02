#include "game/hook/hook_victim.h"

#include "engine/render/mesh_renderer.h"

#include <unordered_map>

namespace {

// The victims of this thread's world, by their object (one world per thread; a world's victims
// leave as it is torn down).
thread_local std::unordered_map<const engine::SceneObject*, HookVictim*> tVictims;

}  // namespace

HookVictim* HookVictim::On(const engine::SceneObject& object) {
    const auto found = tVictims.find(&object);
    return found == tVictims.end() || found->second->object().destroyRequested() ? nullptr : found->second;
}

void HookVictim::OnCreated() {
    tVictims.emplace(&object(), this);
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
    const auto found = tVictims.find(&object());
    if (found != tVictims.end() && found->second == this) tVictims.erase(found);
}
