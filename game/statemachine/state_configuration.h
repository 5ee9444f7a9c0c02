#pragma once
// StateConfiguration: the chainable front through which an owner configures one state of its
// machine. Every operation returns the same configuration, so calls chain:
//
//   machine.Configure(States::Default, nullptr)
//       .Permit(Triggers::GameInitialized, States::LevelInitialization);

#include "game/statemachine/action.h"
#include "game/statemachine/errors.h"
#include "game/statemachine/state_representation.h"

#include <memory>
#include <utility>

namespace OrrinStateMachine {

template <class TState, class TTrigger>
class StateMachine;

template <class TState, class TTrigger>
class IStateConfiguration {
  public:
    using Representation = IStateRepresentation<TState, TTrigger>;
    using Guard = typename Representation::Guard;
    using ExitDataAction = typename Representation::ExitDataAction;

    virtual StateMachine<TState, TTrigger>& machine() const = 0;
    virtual Representation& stateRepresentation() const = 0;
    virtual TState state() const = 0;
    // An unguarded alternative for the trigger.
    virtual IStateConfiguration& Permit(TTrigger trigger, TState state) = 0;
    // A guarded alternative; the guard is evaluated every time the trigger is fired.
    virtual IStateConfiguration& PermitIf(TTrigger trigger, TState state, Guard guard) = 0;
    // Permit(trigger, own state).
    virtual IStateConfiguration& PermitReentry(TTrigger trigger) = 0;
    // Calls the guard once, now: when it returns true, PermitReentry(trigger); otherwise nothing.
    virtual IStateConfiguration& PermitReentryIf(TTrigger trigger, Guard guard) = 0;
    virtual IStateConfiguration& OnEnter(Action action) = 0;
    virtual IStateConfiguration& OnGetStateData(StateDataDelegate<ITransition<TState, TTrigger>> action) = 0;
    virtual IStateConfiguration& OnExit(Action action) = 0;
    virtual IStateConfiguration& OnExitData(ExitDataAction action) = 0;
    // Nests this state in `superState`, which must already be configured. A superstate chain that
    // would lead back to this state is refused with InvalidArgumentError.
    virtual IStateConfiguration& SubstateOf(TState superState) = 0;

  protected:
    ~IStateConfiguration() = default;
};

template <class TState, class TTrigger>
class StateConfiguration final : public IStateConfiguration<TState, TTrigger> {
  public:
    using Base = IStateConfiguration<TState, TTrigger>;
    using typename Base::ExitDataAction;
    using typename Base::Guard;
    using typename Base::Representation;

    StateConfiguration(StateMachine<TState, TTrigger>& machine, TState state, IStateController* controller)
        : machine_(machine),
          stateRepresentation_(std::make_unique<StateRepresentation<TState, TTrigger>>(state, controller)) {}

    StateMachine<TState, TTrigger>& machine() const override { return machine_; }
    Representation& stateRepresentation() const override { return *stateRepresentation_; }
    // The same representation, by its own type (the machine calls it without virtual dispatch).
    StateRepresentation<TState, TTrigger>& representation() const { return *stateRepresentation_; }
    TState state() const override { return stateRepresentation_->state(); }

    Base& Permit(TTrigger trigger, TState state) override {
        stateRepresentation_->AddTransition(trigger, state, nullptr);
        return *this;
    }
    Base& PermitIf(TTrigger trigger, TState state, Guard guard) override {
        stateRepresentation_->AddTransition(trigger, state, std::move(guard));
        return *this;
    }
    Base& PermitReentry(TTrigger trigger) override { return Permit(trigger, state()); }
    Base& PermitReentryIf(TTrigger trigger, Guard guard) override {
        if (guard && guard()) PermitReentry(trigger);
        return *this;
    }

    Base& OnEnter(Action action) override {
        Require(static_cast<bool>(action));
        stateRepresentation_->AddEntryAction(action);
        return *this;
    }
    Base& OnGetStateData(StateDataDelegate<ITransition<TState, TTrigger>> action) override {
        Require(static_cast<bool>(action));
        stateRepresentation_->SetEntryStateData(std::move(action));
        return *this;
    }
    Base& OnExit(Action action) override {
        Require(static_cast<bool>(action));
        stateRepresentation_->AddExitAction(action);
        return *this;
    }
    Base& OnExitData(ExitDataAction action) override {
        Require(static_cast<bool>(action));
        stateRepresentation_->SetExitData(std::move(action));
        return *this;
    }

    Base& SubstateOf(TState superState) override {
        const TState own = state();
        if (superState == own) throw CyclicError(own, superState);
        Representation& parent = machine_.GetStateRepresentation(superState);
        // Walking up from the new superstate must never reach this state again.
        for (const Representation* s = &parent; s != nullptr; s = s->superState())
            if (s->state() == own) throw CyclicError(own, superState);
        stateRepresentation_->superState(&parent);
        return *this;
    }

  private:
    static void Require(bool present) {
        if (!present) throw ArgumentMissingError("action", "action parameter must not be null");
    }
    static InvalidArgumentError CyclicError(TState state, TState superState) {
        return InvalidArgumentError("Configuring " + engine::EnumName(state) + " as a substate of " +
                                    engine::EnumName(superState) + " creates an illegal cyclic configuration.");
    }

    StateMachine<TState, TTrigger>& machine_;
    std::unique_ptr<StateRepresentation<TState, TTrigger>> stateRepresentation_;
};

}  // namespace OrrinStateMachine
