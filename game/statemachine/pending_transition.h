#pragma once
// How a machine hands the transition under way to the states it leaves and enters.
//
// Every transition has its own record (Transition), shared with any callback that receives it.
// Only callbacks that take the transition (a state's entry-data and exit-data callbacks) and
// superstates (which pass it on to theirs) can ever see the record, so the machine makes it on the
// first request: a transition between states without such callbacks makes none, and the entry and
// exit records are kept here meanwhile. Nobody can tell the difference from a record made up front.

#include "game/statemachine/records.h"
#include "game/statemachine/transition.h"

#include <memory>
#include <utility>

namespace OrrinStateMachine::detail {

// The transition under way, as StateRepresentation::Enter and Exit see it.
template <class TState, class TTrigger>
class PendingTransition {
  public:
    using Ptr = std::shared_ptr<ITransition<TState, TTrigger>>;

    PendingTransition(TState source, TState destination, TTrigger trigger)
        : source_(source), destination_(destination), trigger_(trigger) {}
    PendingTransition(const PendingTransition&) = delete;
    PendingTransition& operator=(const PendingTransition&) = delete;

    TState destination() const { return destination_; }
    // Storing none over none is skipped: the common case, states whose components use no records.
    void enterDataBase(const std::shared_ptr<EnterDataBase>& value) {
        if (record_)
            record_->enterDataBase(value);
        else if (value || enter_)
            enter_ = value;
    }
    void ExitData(std::shared_ptr<ExitDataBase>&& value) {
        if (record_)
            record_->ExitData(std::move(value));
        else if (value || exit_)
            exit_ = std::move(value);
    }

    // The shared record, made now if nobody asked before (a new one for every transition),
    // holding the records produced so far.
    const Ptr& Shared() {
        if (!record_) {
            auto made = std::make_shared<Transition<TState, TTrigger>>(source_, destination_, trigger_);
            record_ = made.get();
            record_->enterDataBase(std::move(enter_));
            record_->ExitData(std::move(exit_));
            shared_ = std::move(made);
        }
        return shared_;
    }

    // The transition is over: the machine lets go of its record and of the entry and exit
    // records (whoever kept the record keeps them).
    void Finish() {
        if (record_) {
            shared_.reset();
            record_ = nullptr;
        } else {
            if (enter_) enter_.reset();
            if (exit_) exit_.reset();
        }
    }

  private:
    TState source_;
    TState destination_;
    TTrigger trigger_;
    Ptr shared_;                                      // once made
    Transition<TState, TTrigger>* record_ = nullptr;  // the same record, by its own type
    std::shared_ptr<EnterDataBase> enter_;            // until then
    std::shared_ptr<ExitDataBase> exit_;
};

// A transition record somebody already holds, seen the same way (OnEnter and OnExit of the
// representation interface).
template <class TState, class TTrigger>
class HeldTransition {
  public:
    using Ptr = std::shared_ptr<ITransition<TState, TTrigger>>;

    explicit HeldTransition(const Ptr& transition) : transition_(transition) {}

    TState destination() const { return transition_->destination(); }
    void enterDataBase(std::shared_ptr<EnterDataBase> value) { transition_->enterDataBase(std::move(value)); }
    void ExitData(std::shared_ptr<ExitDataBase> value) { transition_->ExitData(std::move(value)); }
    const Ptr& Shared() const { return transition_; }

  private:
    const Ptr& transition_;
};

}  // namespace OrrinStateMachine::detail
