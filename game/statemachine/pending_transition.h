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

// The machine's last transition record, kept for reuse: a record nobody else still holds is as
// good as a new one; a record somebody kept is left to them and a new one is made.
template <class TState, class TTrigger>
class SpareTransition {
  public:
    using Ptr = std::shared_ptr<ITransition<TState, TTrigger>>;

    // A fresh record for a new transition; shared() is the same record.
    Transition<TState, TTrigger>& Make(TState source, TState destination, TTrigger trigger) {
        if (record_ && shared_.use_count() == 1) {
            record_->Reset(source, destination, trigger);
        } else {
            auto made = std::make_shared<Transition<TState, TTrigger>>(source, destination, trigger);
            record_ = made.get();
            shared_ = std::move(made);
        }
        return *record_;
    }
    const Ptr& shared() const { return shared_; }

    // The transition is over: the machine keeps no hold on its entry and exit records.
    void Release() {
        if (shared_.use_count() == 1) {
            record_->Release();
        } else {
            shared_.reset();
            record_ = nullptr;
        }
    }

  private:
    Ptr shared_;
    Transition<TState, TTrigger>* record_ = nullptr;  // the same record, by its own type
};

// The transition under way, as StateRepresentation::Enter and Exit see it.
template <class TState, class TTrigger>
class PendingTransition {
  public:
    using Ptr = std::shared_ptr<ITransition<TState, TTrigger>>;

    PendingTransition(SpareTransition<TState, TTrigger>& spare, TState source, TState destination, TTrigger trigger)
        : spare_(spare), source_(source), destination_(destination), trigger_(trigger) {}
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

    // The shared record, made now if nobody asked before, holding the records produced so far.
    const Ptr& Shared() {
        if (!record_) {
            record_ = &spare_.Make(source_, destination_, trigger_);
            record_->enterDataBase(std::move(enter_));
            record_->ExitData(std::move(exit_));
        }
        return spare_.shared();
    }

    // The transition is over: its entry and exit records are let go (a kept record keeps them).
    void Finish() {
        if (record_) {
            spare_.Release();
            record_ = nullptr;
        } else {
            if (enter_) enter_.reset();
            if (exit_) exit_.reset();
        }
    }

  private:
    SpareTransition<TState, TTrigger>& spare_;
    TState source_;
    TState destination_;
    TTrigger trigger_;
    Transition<TState, TTrigger>* record_ = nullptr;  // once made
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
