#pragma once
// StateRepresentation: everything a machine knows about one state at run time: its transitions
// (per trigger, the alternatives in the order added), its entry and exit actions, its entry-data
// and exit-data callbacks, its superstate and substates, and the component that serves it.

#include "engine/core/enum_name.h"
#include "game/statemachine/action.h"
#include "game/statemachine/errors.h"
#include "game/statemachine/pending_transition.h"
#include "game/statemachine/records.h"
#include "game/statemachine/transition.h"
#include "game/statemachine/transition_state.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrrinStateMachine {

template <class TState, class TTrigger>
class StateRepresentation;

// A trigger and its alternatives. A state's transitions are a list of these in the order the
// triggers were first added, which is also the order of its permitted triggers.
template <class TState, class TTrigger>
struct TriggerTransitions {
    TTrigger trigger;
    std::vector<TransitionState<TState>> alternatives;
    // When the first alternative is unguarded it always wins: the machine then remembers its
    // destination's representation here after the first firing (configurations are never removed).
    mutable StateRepresentation<TState, TTrigger>* firstDestination = nullptr;
};

template <class TState, class TTrigger>
class IStateRepresentation {
  public:
    using TransitionPtr = std::shared_ptr<ITransition<TState, TTrigger>>;
    using TransitionMap = std::vector<TriggerTransitions<TState, TTrigger>>;
    using Guard = typename TransitionState<TState>::Guard;
    using ExitDataAction = std::function<void(const TransitionPtr& transition)>;

    virtual TState state() const = 0;
    // The enclosing state, or null. Not owned.
    virtual IStateRepresentation* superState() const = 0;
    // Also moves this state from the old superstate's substates to the new one's.
    virtual void superState(IStateRepresentation* value) = 0;
    virtual const TransitionMap& transitions() const = 0;
    virtual std::vector<TTrigger> permittedTriggers() const = 0;
    virtual IStateController* Controller() const = 0;
    virtual bool CanHandle(TTrigger trigger) const = 0;
    virtual void AddTransition(TTrigger trigger, TState state, Guard condition) = 0;
    // The first alternative whose guard is absent or true (later guards are not called), or null
    // when every guard refuses. KeyNotFoundError when the trigger has no alternatives here.
    virtual const TransitionState<TState>* GetTransitionState(TTrigger trigger) = 0;
    virtual void OnEnter(const TransitionPtr& transition) = 0;
    virtual void OnExit(const TransitionPtr& transition) = 0;
    virtual void AddEntryAction(Action action) = 0;
    virtual void AddExitAction(Action action) = 0;
    virtual void SetEntryStateData(StateDataDelegate<ITransition<TState, TTrigger>> action) = 0;
    virtual void SetExitData(ExitDataAction action) = 0;
    // True for this state and, recursively, for every state nested in it.
    virtual bool Includes(TState state) const = 0;
    // The states whose superstate this is, in the order they were attached.
    virtual const std::vector<IStateRepresentation*>& subStates() const = 0;
    virtual void AddSubstate(IStateRepresentation& substate) = 0;
    virtual void RemoveSubstate(IStateRepresentation& substate) = 0;

  protected:
    ~IStateRepresentation() = default;
};

template <class TState, class TTrigger>
class StateRepresentation final : public IStateRepresentation<TState, TTrigger> {
  public:
    using Base = IStateRepresentation<TState, TTrigger>;
    using typename Base::ExitDataAction;
    using typename Base::Guard;
    using typename Base::TransitionMap;
    using typename Base::TransitionPtr;

    StateRepresentation(TState state, IStateController* controller) : state_(state), Controller_(controller) {}
    StateRepresentation(const StateRepresentation&) = delete;
    StateRepresentation& operator=(const StateRepresentation&) = delete;

    TState state() const override { return state_; }
    Base* superState() const override { return superState_; }
    void superState(Base* value) override {
        if (superState_ == value) return;
        if (superState_) superState_->RemoveSubstate(*this);
        superState_ = value;
        if (superState_) superState_->AddSubstate(*this);
    }
    const TransitionMap& transitions() const override { return _ownTransitions; }
    std::vector<TTrigger> permittedTriggers() const override {
        std::vector<TTrigger> triggers;
        triggers.reserve(_ownTransitions.size());
        for (const auto& t : _ownTransitions) triggers.push_back(t.trigger);
        return triggers;
    }
    IStateController* Controller() const override { return Controller_; }

    bool CanHandle(TTrigger trigger) const override { return FindTrigger(trigger) != nullptr; }

    void AddTransition(TTrigger trigger, TState state, Guard condition) override {
        TriggerTransitions<TState, TTrigger>* entry = nullptr;
        for (auto& t : _ownTransitions)
            if (t.trigger == trigger) {
                entry = &t;
                break;
            }
        if (!entry) entry = &_ownTransitions.emplace_back(TriggerTransitions<TState, TTrigger>{trigger, {}});
        entry->alternatives.emplace_back(state, std::move(condition));
    }

    const TransitionState<TState>* GetTransitionState(TTrigger trigger) override {
        std::size_t entry = 0;
        while (entry < _ownTransitions.size() && _ownTransitions[entry].trigger != trigger) ++entry;
        if (entry == _ownTransitions.size())
            throw KeyNotFoundError("No transition present for trigger " + engine::EnumName(trigger));
        // Indices, not iterators or pointers: a guard may add alternatives or triggers while we walk.
        for (std::size_t i = 0; i < _ownTransitions[entry].alternatives.size(); ++i) {
            const auto& alternative = _ownTransitions[entry].alternatives[i];
            if (!alternative.Condition() || alternative.Condition()()) return &_ownTransitions[entry].alternatives[i];
        }
        return nullptr;
    }

    // The trigger's entry in transitions(), or null.
    const TriggerTransitions<TState, TTrigger>* FindTrigger(TTrigger trigger) const {
        for (const auto& t : _ownTransitions)
            if (t.trigger == trigger) return &t;
        return nullptr;
    }

    void OnEnter(const TransitionPtr& transition) override {
        detail::HeldTransition<TState, TTrigger> held(transition);
        Enter(held);
    }
    void OnExit(const TransitionPtr& transition) override {
        detail::HeldTransition<TState, TTrigger> held(transition);
        Exit(held);
    }

    // OnEnter and OnExit for a transition seen through `Transition` (pending_transition.h):
    // `transition.Shared()` is the record handed to callbacks and superstates.
    template <class Transition>
    [[gnu::always_inline]] inline void Enter(Transition& transition) {
        if (superState_) superState_->OnEnter(transition.Shared());  // outermost first
        if (_isActive) return;
        for (std::size_t i = 0; i < _entryActions.size(); ++i) _entryActions[i]();
        std::shared_ptr<EnterDataBase> data;
        if (entryDataAction) data = entryDataAction(transition.Shared());
        transition.enterDataBase(data);
        if (Controller_) Controller_->OnEntered(data);
        _isActive = true;
    }

    template <class Transition>
    [[gnu::always_inline]] inline void Exit(Transition& transition) {
        if (!_isActive || IncludesState(transition.destination())) return;
        for (std::size_t i = 0; i < _exitActions.size(); ++i) _exitActions[i]();
        _isActive = false;
        transition.ExitData(Controller_ ? Controller_->OnExited() : nullptr);
        if (exitDataAction) exitDataAction(transition.Shared());
        if (superState_) superState_->OnExit(transition.Shared());
    }

    void AddEntryAction(Action action) override { Add(_entryActions, action, "entryActions"); }
    void AddExitAction(Action action) override { Add(_exitActions, action, "exitActions"); }

    void SetEntryStateData(StateDataDelegate<ITransition<TState, TTrigger>> action) override {
        if (!action) throw ArgumentMissingError("action", "Action parameter must not be null");
        entryDataAction = std::move(action);
    }
    void SetExitData(ExitDataAction action) override {
        if (!action) throw ArgumentMissingError("action", "Action parameter must not be null");
        exitDataAction = std::move(action);
    }

    bool Includes(TState state) const override { return IncludesState(state); }

    const std::vector<Base*>& subStates() const override { return _subStates; }
    void AddSubstate(Base& substate) override {
        if (std::find(_subStates.begin(), _subStates.end(), &substate) == _subStates.end())
            _subStates.push_back(&substate);
    }
    void RemoveSubstate(Base& substate) override {
        _subStates.erase(std::remove(_subStates.begin(), _subStates.end(), &substate), _subStates.end());
    }

  private:
    // Includes without virtual dispatch for the common case of a state without substates.
    [[gnu::always_inline]] inline bool IncludesState(TState state) const {
        return state == state_ || (!_subStates.empty() && SubstatesInclude(state));
    }
    bool SubstatesInclude(TState state) const {
        for (const Base* s : _subStates)
            if (s->Includes(state)) return true;
        return false;
    }

    static void Add(std::vector<Action>& actions, const Action& action, const char* listName) {
        if (!action) throw ArgumentMissingError("action", "Action parameter must not be null");
        if (std::find(actions.begin(), actions.end(), action) != actions.end())
            throw NotSupportedError("Action " + std::string(action.text()) + " is already added to " + listName);
        actions.push_back(action);
    }

    // Few triggers per state: a list in insertion order, scanned, is both the map and the order.
    TransitionMap _ownTransitions;
    bool _isActive = false;
    std::vector<Action> _entryActions;
    std::vector<Action> _exitActions;
    StateDataDelegate<ITransition<TState, TTrigger>> entryDataAction;
    ExitDataAction exitDataAction;
    std::vector<Base*> _subStates;
    TState state_;
    Base* superState_ = nullptr;
    IStateController* Controller_;
};

}  // namespace OrrinStateMachine
