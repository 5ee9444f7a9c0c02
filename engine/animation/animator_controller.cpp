/*
 * Looks up an animator's states, triggers and parameters by name, and registers the data types
 * with their ranges and checks. The lookups return positions in the lists, which the checks use as
 * well: a name is unique exactly when looking it up gives back its own position. Field ranges
 * cover single values, while the controller's check covers what spans several lists, such as a
 * transition that names a state. Failures carry a path to the offending element.
 */
#include "engine/animation/animator_controller.h"

#include <cmath>

namespace engine {

using data::Checker;

// A linear search that returns the first match. The index holds only as long as the list is not
// reordered.
std::optional<int> AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> AnimatorController::FindTrigger(std::string_view name) const {
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

void AnimatorState::RegisterType(data::Registry& r) {
    r.Struct<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length, data::Range{0.01, 3600, "a length", "s"})
        .Field("loop", &AnimatorState::loop)
        .Check([](const AnimatorState& s, Checker& c) {
            if (s.name.empty()) c.Fail("/name", "a state name");
        });
}

void AnimatorTransition::RegisterType(data::Registry& r) {
    r.Struct<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("trigger", &AnimatorTransition::trigger)
        .Field("exitTime", &AnimatorTransition::exitTime, data::Range{-1, 3600, "an exit time (-1: none)", "s"})
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)
        .Check([](const AnimatorTransition& t, Checker& c) {
            // The range alone lets -1 through, as it stands for no exit time. Without a trigger
            // such a transition would have no condition to wait for, so it is refused here. The
            // negated comparison also catches NaN.
            if (t.trigger.empty() && !(t.exitTime >= 0.0f))
                c.Fail("/exitTime", "a trigger, or an exit time of 0 seconds or more");
        });
}

void AnimatorController::RegisterType(data::Registry& r) {
    // The element types of the states and transitions fields are registered ahead of the
    // controller that holds them.
    AnimatorState::RegisterType(r);
    AnimatorTransition::RegisterType(r);
    r.Asset<AnimatorController>("AnimatorController")
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("triggers", &AnimatorController::triggers)
        .Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Check([](const AnimatorController& a, Checker& c) {
            if (a.states.empty()) c.Fail("/states", "at least one state");
            // For the names Idle, Walk, Idle, the lookup at index 2 returns 0, so the failure
            // lands on /states/2/name and the first use is left alone.
            for (std::size_t i = 0; i < a.states.size(); ++i)
                if (a.FindState(a.states[i].name) != static_cast<int>(i))
                    c.Fail("/states/" + std::to_string(i) + "/name", "a state name not used before");
            // An empty name is refused because an empty trigger in a transition means that it
            // fires on exit time.
            for (std::size_t i = 0; i < a.triggers.size(); ++i)
                if (a.triggers[i].empty() || a.FindTrigger(a.triggers[i]) != static_cast<int>(i))
                    c.Fail("/triggers/" + std::to_string(i), "a trigger name, not empty and not used before");
            for (std::size_t i = 0; i < a.parameters.size(); ++i)
                if (a.parameters[i].empty() || a.FindParameter(a.parameters[i]) != static_cast<int>(i))
                    c.Fail("/parameters/" + std::to_string(i), "a parameter name, not empty and not used before");
            // With an empty list of states this fails as well, in addition to the check above.
            if (!a.FindState(a.defaultState)) c.Fail("/defaultState", "the name of one of the states");
            for (std::size_t i = 0; i < a.transitions.size(); ++i) {
                const auto& t = a.transitions[i];
                const std::string at = "/transitions/" + std::to_string(i);
                // The wildcard is accepted as a source only; the target below has to be a real
                // state, since the animator enters it by index.
                if (t.from != AnimatorTransition::kAnyState && !a.FindState(t.from))
                    c.Fail(at + "/from", "the name of one of the states, or \"Any\"");
                if (!a.FindState(t.to)) c.Fail(at + "/to", "the name of one of the states");
                // An empty trigger is left to the transition's own check, which then asks for an
                // exit time.
                if (!t.trigger.empty() && !a.FindTrigger(t.trigger))
                    c.Fail(at + "/trigger", "one of the controller's triggers");
            }
        });
}

}  // namespace engine
