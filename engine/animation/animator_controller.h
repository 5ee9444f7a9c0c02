#pragma once
// AnimatorController: the states, triggers and transitions of an animator, from designer data.
//
//   { "type": "AnimatorController",
//     "defaultState": "IdleState",
//     "triggers": ["Walk", "Idle"],
//     "parameters": ["Heading"],
//     "states": [ { "name": "IdleState", "length": 1.0, "loop": true },
//                 { "name": "WalkState", "length": 0.8, "loop": true },
//                 { "name": "ThrowState", "length": 0.5 } ],
//     "transitions": [ { "from": "IdleState", "to": "WalkState", "trigger": "Walk" },
//                      { "from": "Any", "to": "ThrowState", "trigger": "Hook" },
//                      { "from": "ThrowState", "to": "IdleState", "exitTime": 0.5 } ] }
//
// A transition fires on its trigger, or (without a trigger) once the state has run `exitTime`
// seconds. "Any" as `from` means every state; such a transition leads back into the state it
// starts from only with `canTransitionToSelf`.

#include "engine/data/registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of one play through
    bool loop = false;

    static void RegisterType(data::Registry& r);
};

struct AnimatorTransition {
    static constexpr std::string_view kAnyState = "Any";

    std::string from;
    std::string to;
    std::string trigger;     // empty: the transition fires on exit time
    float exitTime = -1.0f;  // seconds in `from`; used only without a trigger
    bool canTransitionToSelf = false;

    static void RegisterType(data::Registry& r);
};

class AnimatorController {
  public:
    std::string defaultState;
    std::vector<std::string> triggers;
    std::vector<std::string> parameters;  // named numbers the game hands to the poses (a heading)
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    std::optional<int> FindState(std::string_view name) const;
    std::optional<int> FindTrigger(std::string_view name) const;
    std::optional<int> FindParameter(std::string_view name) const;

    static void RegisterType(data::Registry& r);
};

}  // namespace engine
