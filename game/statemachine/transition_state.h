#pragma once
// TransitionState: one permitted destination of a trigger, with an optional guard. It lives at
// global scope, next to the library's namespace, because every owner's configuration names it.

#include <functional>
#include <utility>

template <class TState>
class TransitionState {
  public:
    using Guard = std::function<bool()>;

    TransitionState(TState state, Guard condition) : state_(state), condition_(std::move(condition)) {}

    // The destination state.
    TState State() const { return state_; }
    // The guard; empty means the alternative is always allowed. Evaluated on every firing.
    const Guard& Condition() const { return condition_; }

  private:
    TState state_;
    Guard condition_;
};
