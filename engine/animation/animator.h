#pragma once
// Animator: plays the states of its AnimatorController. There are no skeletons: the renderer
// poses bodies procedurally from currentState() and stateTime() (walk swing, throw, caught).
//
// Contract:
// - On creation it enters the controller's default state.
// - SetTrigger sets a trigger; it stays set until a transition from the current state consumes
//   it, or ResetTrigger clears it. Transitions are checked once per frame (late handlers), in
//   the order the controller lists them, at most one per frame; then the state's time runs on.
// - Play(state) enters a state at once, from its start, whatever the transitions say.
// - A disabled animator neither runs its time nor takes transitions; its triggers stay as set.
// - A trigger or state the controller does not have is written to the log once per name and
//   otherwise ignored. Without a controller nothing happens.

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
  public:
    // ---- designer fields ----
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;  // multiplies the state's time

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    void Play(std::string_view state);
    // A named number of the controller's `parameters` (0 until set); an unknown name is logged
    // once and ignored, like a trigger. Only poses read them: they never change transitions.
    void SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter) const;
    // The current state's index in the controller (-1 without one) and the controller's states.
    int stateIndex() const { return state_; }

    // The current state's name (empty without a controller) and the seconds spent in it.
    const std::string& currentState() const;
    float stateTime() const { return stateTime_; }
    // Play-through fraction: 0..1 for a state that does not loop, the fraction of the current
    // loop for one that does.
    float normalizedTime() const;

    // Raised with the state's name whenever a state is entered (default, transition, Play).
    Event<const std::string&> StateEntered;

  protected:
    void OnCreated() override;
    void OnLateFrame() override;

  private:
    void Enter(int state);
    bool Known(std::optional<int> index, std::string_view kind, std::string_view name);

    int state_ = -1;
    float stateTime_ = 0.0f;
    std::vector<bool> triggers_;
    std::vector<float> parameters_;
    std::vector<std::string> reported_;  // unknown names already written to the log
};

}  // namespace engine
