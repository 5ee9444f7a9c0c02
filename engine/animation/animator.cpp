/*
 * Runs a small state machine over the names and indices of a shared controller. The controller is
 * only read here; the current state's index, its time, the trigger flags and the parameter values
 * belong to the animator. Default state, Play and transitions all go through Enter, which restarts
 * the time and raises StateEntered. Setters only record values, and the late frame handler then
 * acts on the triggers, so a trigger set during a frame takes effect when that handler runs.
 */
#include "engine/animation/animator.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Gives currentState() something to refer to when there is no state, as it returns a reference.
const std::string kNoState;
}

void Animator::OnCreated() {
    if (!controller) return;
    triggers_.assign(controller->triggers.size(), false);
    parameters_.assign(controller->parameters.size(), 0.0f);
    // If the name is not found, state_ stays -1 and the late handler does nothing until Play
    // enters a state.
    if (auto s = controller->FindState(controller->defaultState)) Enter(*s);
}

const std::string& Animator::currentState() const {
    return controller && state_ >= 0 ? controller->states[static_cast<std::size_t>(state_)].name : kNoState;
}

float Animator::normalizedTime() const {
    if (!controller || state_ < 0) return 0.0f;
    const AnimatorState& s = controller->states[static_cast<std::size_t>(state_)];
    // With a length of 0.8 and 2.0 seconds in the state, t is 2.5: a looping state reports 0.5,
    // any other 1. The length must not be zero.
    const float t = stateTime_ / s.length;
    return s.loop ? t - std::floor(t) : std::min(t, 1.0f);
}

bool Animator::Known(std::optional<int> index, std::string_view kind, std::string_view name) {
    if (index) return true;
    // The kind is part of the key, so a missing trigger and a missing state of the same name are
    // each reported once.
    const std::string key = std::string(kind) + ":" + std::string(name);
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
        reported_.push_back(key);
        log::Warn(object().name() + ": the animator has no " + std::string(kind) + " \"" + std::string(name) + "\"");
    }
    return false;
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!controller) return;
    // The controller is a public field and may be set after creation, so the flags are fitted to
    // it before they are indexed; existing ones keep their values.
    triggers_.resize(controller->triggers.size(), false);
    const auto t = controller->FindTrigger(trigger);
    if (Known(t, "trigger", trigger)) triggers_[static_cast<std::size_t>(*t)] = true;
}

void Animator::ResetTrigger(std::string_view trigger) {
    if (!controller) return;
    triggers_.resize(controller->triggers.size(), false);
    const auto t = controller->FindTrigger(trigger);
    if (Known(t, "trigger", trigger)) triggers_[static_cast<std::size_t>(*t)] = false;
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    if (!controller) return false;
    const auto t = controller->FindTrigger(trigger);
    // A const method cannot resize the flags, so an index beyond them counts as not set. Unknown
    // names are not logged here.
    return t && static_cast<std::size_t>(*t) < triggers_.size() && triggers_[static_cast<std::size_t>(*t)];
}

void Animator::SetFloat(std::string_view parameter, float value) {
    if (!controller) return;
    parameters_.resize(controller->parameters.size(), 0.0f);
    const auto p = controller->FindParameter(parameter);
    if (Known(p, "parameter", parameter)) parameters_[static_cast<std::size_t>(*p)] = value;
}

float Animator::GetFloat(std::string_view parameter) const {
    if (!controller) return 0.0f;
    const auto p = controller->FindParameter(parameter);
    return p && static_cast<std::size_t>(*p) < parameters_.size() ? parameters_[static_cast<std::size_t>(*p)] : 0.0f;
}

void Animator::Play(std::string_view state) {
    if (!controller) return;
    const auto s = controller->FindState(state);
    // Re-entering the current state restarts it too, and pending triggers are left as they are.
    if (Known(s, "state", state)) Enter(*s);
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0.0f;
    // Raised last, so handlers already see the new state with its time at 0.
    StateEntered.Invoke(controller->states[static_cast<std::size_t>(state)].name);
}

void Animator::OnLateFrame() {
    if (!controller || state_ < 0) return;
    triggers_.resize(controller->triggers.size(), false);
    const std::string& current = currentState();
    for (const AnimatorTransition& t : controller->transitions) {
        const bool fromAny = t.from == AnimatorTransition::kAnyState;
        if (!fromAny && t.from != current) continue;
        if (fromAny && t.to == current && !t.canTransitionToSelf) continue;
        if (t.trigger.empty()) {
            // stateTime_ is not wrapped for looping states, so exitTime counts seconds since entry
            // and may span several loops.
            if (stateTime_ < t.exitTime) continue;
        } else {
            const auto trigger = controller->FindTrigger(t.trigger);
            if (!trigger || !triggers_[static_cast<std::size_t>(*trigger)]) continue;
            // Cleared before Enter, so a handler of StateEntered that sets the same trigger again
            // keeps it for the next frame.
            triggers_[static_cast<std::size_t>(*trigger)] = false;  // consumed
        }
        if (const auto to = controller->FindState(t.to)) Enter(*to);
        return;  // one transition per frame; the new state starts its time next frame
    }
    stateTime_ += world().clock().deltaTime * speed;
}

}  // namespace engine
