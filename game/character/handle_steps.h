#pragma once
// One-line steps on designer-set references that may be empty (a template without that part):
// an empty reference does nothing. Shared by the characters' attack states.

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

#include <string_view>

inline void SetTrigger(const engine::Handle<engine::Animator>& animator, std::string_view trigger) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(trigger);
}
inline void SetAnimatorEnabled(const engine::Handle<engine::Animator>& animator, bool enabled) {
    if (engine::Animator* a = animator.get()) a->SetEnabled(enabled);
}
inline void SetObjectActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->SetActive(active);
}
