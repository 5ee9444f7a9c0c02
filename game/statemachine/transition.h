#pragma once
// The record of one transition being performed: where from, where to, which trigger, and the
// entry and exit records produced on the way. Callbacks receive it as a shared pointer and may
// keep it (and the records in it); the machine gives up its own hold once the transition is over.

#include "game/statemachine/records.h"

#include <memory>
#include <utility>

namespace OrrinStateMachine {

template <class TState, class TTrigger>
class ITransition {
  public:
    virtual TState source() const = 0;
    virtual TState destination() const = 0;
    virtual TTrigger trigger() const = 0;
    virtual bool isReentry() const = 0;
    // The destination's entry record; null until it has been produced.
    virtual const std::shared_ptr<EnterDataBase>& enterDataBase() const = 0;
    virtual void enterDataBase(std::shared_ptr<EnterDataBase> value) = 0;
    // The source component's exit record; null until the component has returned it.
    virtual const std::shared_ptr<ExitDataBase>& ExitData() const = 0;
    virtual void ExitData(std::shared_ptr<ExitDataBase> value) = 0;

  protected:
    ~ITransition() = default;
};

template <class TState, class TTrigger>
class Transition final : public ITransition<TState, TTrigger> {
  public:
    Transition(TState source, TState destination, TTrigger trigger)
        : source_(source), destination_(destination), trigger_(trigger) {}

    TState source() const override { return source_; }
    TState destination() const override { return destination_; }
    TTrigger trigger() const override { return trigger_; }
    bool isReentry() const override { return source_ == destination_; }
    const std::shared_ptr<EnterDataBase>& enterDataBase() const override { return enterDataBase_; }
    void enterDataBase(std::shared_ptr<EnterDataBase> value) override { enterDataBase_ = std::move(value); }
    const std::shared_ptr<ExitDataBase>& ExitData() const override { return exitData_; }
    void ExitData(std::shared_ptr<ExitDataBase> value) override { exitData_ = std::move(value); }

  private:
    TState source_;
    TState destination_;
    TTrigger trigger_;
    std::shared_ptr<EnterDataBase> enterDataBase_;
    std::shared_ptr<ExitDataBase> exitData_;
};

}  // namespace OrrinStateMachine
