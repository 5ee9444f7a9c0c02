#pragma once
// StateMachine: a small generic state machine over enumerations of states and triggers. Every
// stateful object of the game (the match root, the player, each bot) owns one.
//
// Configure each state once (passing the component that serves it, or null), chain its Permit
// calls, then Fire the first trigger. Triggers fired while a transition is under way (from an
// action, a callback or a state component) are queued and performed, in the order fired, once
// the current transition has finished; the outermost Fire returns when the queue is empty.
//
// Every performed transition writes "CURRENT STATE <state>" to the information log; a trigger the
// current state does not permit writes "'<trigger>' trigger is not configured for '<state>' state."
// and changes nothing. Errors are exceptions (errors.h) and reach the caller of the outermost Fire;
// the queue is then cleared so the machine stays usable, and steps already performed stay done.
//
// Steady-state firing allocates nothing: the transition record is reused when no callback kept it,
// the queue keeps its storage, and the log line is built in a kept buffer. Main thread only.

#include "engine/core/enum_name.h"
#include "engine/core/log.h"
#include "game/statemachine/errors.h"
#include "game/statemachine/fire_queue.h"
#include "game/statemachine/state_configuration.h"
#include "game/statemachine/state_representation.h"
#include "game/statemachine/transition.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrrinStateMachine {

template <class TState, class TTrigger>
class IStateMachine {
  public:
    using Representation = IStateRepresentation<TState, TTrigger>;
    using Configuration = IStateConfiguration<TState, TTrigger>;

    virtual TState currentState() const = 0;
    // The current state's triggers (guards not evaluated, superstates' triggers not included).
    virtual std::vector<TTrigger> permittedTriggers() const = 0;
    // The state's configuration, created on first call; later calls return it unchanged and
    // ignore `controller`.
    virtual Configuration& Configure(TState state, IStateController* controller) = 0;
    virtual void Fire(TTrigger trigger) = 0;
    // The current state only; superstates are not considered.
    virtual bool IsInState(TState state) const = 0;
    // The current state has an alternative for the trigger (guards not evaluated).
    virtual bool CanFire(TTrigger trigger) const = 0;
    // Replaces the single callback run at the start of every transition.
    virtual void OnTransitioned(std::function<void()> action) = 0;
    // NotSupportedError for a state never configured.
    virtual Representation& GetStateRepresentation(TState state) const = 0;
    virtual std::string ToString() const = 0;

  protected:
    ~IStateMachine() = default;
};

template <class TState, class TTrigger>
class StateMachine final : public IStateMachine<TState, TTrigger> {
  public:
    using Base = IStateMachine<TState, TTrigger>;
    using typename Base::Configuration;
    using typename Base::Representation;

    // The machine starts in `initialState` without entering it: no entry step runs.
    explicit StateMachine(TState initialState) : currentState_(initialState) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    TState currentState() const override { return currentState_; }
    std::vector<TTrigger> permittedTriggers() const override {
        return currentStateRepresentation().permittedTriggers();
    }
    Representation& currentStateRepresentation() const { return GetStateRepresentation(currentState_); }

    Configuration& Configure(TState state, IStateController* controller) override {
        if (auto* existing = FindConfiguration(state)) return *existing;
        auto& entry = _stateConfigurations.emplace_back(
            state, std::make_unique<StateConfiguration<TState, TTrigger>>(*this, state, controller));
        return *entry.second;
    }

    void Fire(TTrigger trigger) override {
        const bool draining = !fireQueue_.empty();
        fireQueue_.push(trigger);
        if (draining) return;  // a Fire further up the stack performs it after those queued before
        try {
            for (;;) {
                FireTrigger(trigger);
                fireQueue_.pop();
                if (fireQueue_.empty()) return;
                trigger = fireQueue_.front();
            }
        } catch (...) {
            // Leave no stale head behind: otherwise every later Fire would only queue.
            fireQueue_.clear();
            throw;
        }
    }

    bool IsInState(TState state) const override { return currentState_ == state; }
    bool CanFire(TTrigger trigger) const override { return currentStateRepresentation().CanHandle(trigger); }

    void OnTransitioned(std::function<void()> action) override {
        if (!action) throw ArgumentMissingError("action", "Action parameter must not be null.");
        _onTransition = std::move(action);
    }

    Representation& GetStateRepresentation(TState state) const override {
        if (auto* configuration = FindConfiguration(state)) return configuration->stateRepresentation();
        throw NotSupportedError("State " + engine::EnumName(state) +
                                " is not configured yet so no representation exists for it!");
    }

    std::string ToString() const override {
        std::string text = "Current state: " + engine::EnumName(currentState_) + " | Permitted triggers: ";
        for (TTrigger t : permittedTriggers()) text += engine::EnumName(t) + ", ";
        return text;
    }

  private:
    using TransitionPtr = typename Representation::TransitionPtr;

    Configuration* FindConfiguration(TState state) const {
        // A handful of states per machine: a scan beats hashing.
        for (const auto& [s, configuration] : _stateConfigurations)
            if (s == state) return configuration.get();
        return nullptr;
    }

    void FireTrigger(TTrigger trigger) {
        Representation& current = currentStateRepresentation();
        if (!current.CanHandle(trigger)) {
            line_.assign("'");
            AppendName(line_, trigger);
            line_.append("' trigger is not configured for '");
            AppendName(line_, currentState_);
            line_.append("' state.");
            engine::log::Info(line_);
            return;
        }
        const TState source = currentState_;
        const TransitionState<TState>* chosen = current.GetTransitionState(trigger);
        if (!chosen) return;  // every guard refused: consumed, nothing changes
        const TState destination = chosen->State();
        Representation& from = GetStateRepresentation(source);
        Representation& to = GetStateRepresentation(destination);

        if (_onTransition) _onTransition();
        const TransitionPtr& transition = NewTransition(source, destination, trigger);
        from.OnExit(transition);
        to.OnEnter(transition);
        currentState_ = destination;
        ReleaseTransition();

        line_.assign("CURRENT STATE ");
        AppendName(line_, currentState_);
        engine::log::Info(line_);
    }

    // A fresh record per transition. The previous one is reused when no callback kept it, which
    // nobody can tell from a new one; a record somebody kept is left to them.
    const TransitionPtr& NewTransition(TState source, TState destination, TTrigger trigger) {
        if (spareTransition_ && spareTransition_.use_count() == 1)
            static_cast<Transition<TState, TTrigger>*>(spareTransition_.get())->Reset(source, destination, trigger);
        else
            spareTransition_ = std::make_shared<Transition<TState, TTrigger>>(source, destination, trigger);
        return spareTransition_;
    }

    // Once the transition is over the machine keeps no hold on its entry and exit records.
    void ReleaseTransition() {
        if (spareTransition_.use_count() == 1)
            static_cast<Transition<TState, TTrigger>*>(spareTransition_.get())->Release();
        else
            spareTransition_.reset();
    }

    template <class E>
    static void AppendName(std::string& out, E value) {
        const std::string_view name = engine::EnumNameView(value);
        if (!name.empty())
            out.append(name);
        else
            out.append(std::to_string(static_cast<long long>(value)));
    }

    std::vector<std::pair<TState, std::unique_ptr<StateConfiguration<TState, TTrigger>>>> _stateConfigurations;
    std::function<void()> _onTransition;
    detail::FireQueue<TTrigger> fireQueue_;
    TState currentState_;
    TransitionPtr spareTransition_;
    std::string line_;  // the log line under construction; keeps its capacity
};

}  // namespace OrrinStateMachine
