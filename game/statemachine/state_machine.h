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
// Steady-state firing allocates nothing between states without record callbacks: the transition
// record is made only when a callback can see it (pending_transition.h), a new one for every
// such transition, which the machine lets go once the transition is over; the queue keeps its
// storage, and the log line is built in a kept buffer, and not at all while nobody hears the
// information log. A trigger's destination is remembered once looked up. Main thread only.

#include "engine/core/enum_name.h"
#include "engine/core/log.h"
#include "game/statemachine/errors.h"
#include "game/statemachine/fire_queue.h"
#include "game/statemachine/pending_transition.h"
#include "game/statemachine/state_configuration.h"
#include "game/statemachine/state_representation.h"
#include "game/statemachine/transition.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <ostream>
#include <version>
#if defined(__cpp_lib_format)
#include <format>
#endif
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
    Representation& currentStateRepresentation() const { return CurrentRepresentation(); }

    Configuration& Configure(TState state, IStateController* controller) override {
        if (auto* existing = FindConfiguration(state)) return *existing;
        auto& entry = _stateConfigurations.emplace_back(
            state, std::make_unique<StateConfiguration<TState, TTrigger>>(*this, state, controller));
        if (const auto index = DirectIndex(state); index < kDirectStates) {
            if (byValue_.size() <= index) byValue_.resize(index + 1, nullptr);
            byValue_[index] = entry.second.get();
        }
        return *entry.second;
    }

    void Fire(TTrigger trigger) override {
        if (firing_) {
            fireQueue_.push(trigger);  // performed by the Fire further up the stack, after those before it
            return;
        }
        firing_ = true;
        try {
            FireTrigger(trigger);
            while (!fireQueue_.empty()) {
                trigger = fireQueue_.front();
                fireQueue_.pop();
                FireTrigger(trigger);
            }
        } catch (...) {
            // Leave nothing queued behind, so the machine stays usable.
            fireQueue_.clear();
            firing_ = false;
            throw;
        }
        firing_ = false;
    }

    bool IsInState(TState state) const override { return currentState_ == state; }
    bool CanFire(TTrigger trigger) const override { return currentStateRepresentation().CanHandle(trigger); }

    void OnTransitioned(std::function<void()> action) override {
        if (!action) throw ArgumentMissingError("action", "Action parameter must not be null.");
        _onTransition = std::move(action);
    }

    Representation& GetStateRepresentation(TState state) const override { return Concrete(state); }

    std::string ToString() const override {
        std::string text = "Current state: " + engine::EnumName(currentState_) + " | Permitted triggers: ";
        for (TTrigger t : permittedTriggers()) text += engine::EnumName(t) + ", ";
        return text;
    }

  private:
    using TransitionPtr = typename Representation::TransitionPtr;
    using ConcreteConfiguration = StateConfiguration<TState, TTrigger>;
    using ConcreteRepresentation = StateRepresentation<TState, TTrigger>;

    // States whose value lies in [0, kDirectStates) are found by indexing, the others by a scan.
    static constexpr std::size_t kDirectStates = 256;
    static std::size_t DirectIndex(TState state) {
        const auto value = static_cast<long long>(state);
        return value >= 0 && value < static_cast<long long>(kDirectStates) ? static_cast<std::size_t>(value)
                                                                           : kDirectStates;
    }

    ConcreteConfiguration* FindConfiguration(TState state) const {
        if (const auto index = DirectIndex(state); index < kDirectStates)
            return index < byValue_.size() ? byValue_[index] : nullptr;
        for (const auto& [s, configuration] : _stateConfigurations)
            if (s == state) return configuration.get();
        return nullptr;
    }

    ConcreteRepresentation& Concrete(TState state) const {
        if (auto* configuration = FindConfiguration(state)) return configuration->representation();
        throw NotSupportedError("State " + engine::EnumName(state) +
                                " is not configured yet so no representation exists for it!");
    }

    // The current state's representation, remembered once found: configurations are never
    // removed, and only FireTrigger changes the current state.
    ConcreteRepresentation& CurrentRepresentation() const {
        if (!current_) current_ = &Concrete(currentState_);
        return *current_;
    }

    void FireTrigger(TTrigger trigger) {
        ConcreteRepresentation& current = CurrentRepresentation();
        const TriggerTransitions<TState, TTrigger>* entry = current.FindTrigger(trigger);
        if (!entry) {
            if (engine::log::InfoHeard()) LogRefused(trigger);
            return;
        }
        const TState source = currentState_;
        ConcreteRepresentation* destinationRepresentation = entry->firstDestination;
        if (!destinationRepresentation) {
            destinationRepresentation = ChooseDestination(current, *entry, trigger);
            if (!destinationRepresentation) return;  // every guard refused: consumed, nothing changes
        }
        ConcreteRepresentation& from = current;
        ConcreteRepresentation& to = *destinationRepresentation;
        const TState destination = to.state();

        if (_onTransition) _onTransition();
        detail::PendingTransition<TState, TTrigger> transition(source, destination, trigger);
        from.Exit(transition);
        to.Enter(transition);
        currentState_ = destination;
        current_ = &to;
        transition.Finish();

        if (engine::log::InfoHeard()) LogCurrentState();
    }

    // The destination's representation for a trigger whose destination is not remembered: the
    // first alternative whose guard allows it, or null when every guard refuses.
    [[gnu::noinline]] ConcreteRepresentation* ChooseDestination(ConcreteRepresentation& current,
                                                                const TriggerTransitions<TState, TTrigger>& entry,
                                                                TTrigger trigger) {
        if (!entry.alternatives.front().Condition()) {
            // Unguarded first alternative: it always wins, and no guard runs, so `entry` stays valid.
            ConcreteRepresentation* destination = &Concrete(entry.alternatives.front().State());
            entry.firstDestination = destination;
            return destination;
        }
        const TransitionState<TState>* chosen = current.GetTransitionState(trigger);
        return chosen ? &Concrete(chosen->State()) : nullptr;
    }

    [[gnu::noinline]] void LogRefused(TTrigger trigger) {
        line_.assign("'");
        AppendName(line_, trigger);
        line_.append("' trigger is not configured for '");
        AppendName(line_, currentState_);
        line_.append("' state.");
        engine::log::Info(line_);
    }

    [[gnu::noinline]] void LogCurrentState() {
        line_.assign("CURRENT STATE ");
        AppendName(line_, currentState_);
        engine::log::Info(line_);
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
    // Triggers fired while a trigger is being performed, waiting their turn.
    detail::FireQueue<TTrigger> fireQueue_;
    TState currentState_;
    bool firing_ = false;                          // a Fire is under way further up the stack
    std::vector<ConcreteConfiguration*> byValue_;  // configurations by state value, for the direct range
    mutable ConcreteRepresentation* current_ = nullptr;
    std::string line_;  // the log line under construction; keeps its capacity
};

// The machine's text conversion is its ToString(): `out << machine`, fmt::format("{}", machine)
// and, with a standard library that has <format>, std::format("{}", machine).
template <class TState, class TTrigger>
std::ostream& operator<<(std::ostream& out, const IStateMachine<TState, TTrigger>& machine) {
    return out << machine.ToString();
}

namespace detail {
// Formats any machine type by its text form; the padding and alignment of a string apply.
template <class Base>
struct MachineFormatter : Base {
    template <class Machine, class Context>
    auto format(const Machine& machine, Context& context) const {
        return Base::format(machine.ToString(), context);
    }
};
}  // namespace detail

}  // namespace OrrinStateMachine

template <class TState, class TTrigger>
struct fmt::formatter<OrrinStateMachine::IStateMachine<TState, TTrigger>>
    : OrrinStateMachine::detail::MachineFormatter<fmt::formatter<std::string>> {};
template <class TState, class TTrigger>
struct fmt::formatter<OrrinStateMachine::StateMachine<TState, TTrigger>>
    : OrrinStateMachine::detail::MachineFormatter<fmt::formatter<std::string>> {};

#if defined(__cpp_lib_format)
template <class TState, class TTrigger>
struct std::formatter<OrrinStateMachine::IStateMachine<TState, TTrigger>>
    : OrrinStateMachine::detail::MachineFormatter<std::formatter<std::string>> {};
template <class TState, class TTrigger>
struct std::formatter<OrrinStateMachine::StateMachine<TState, TTrigger>>
    : OrrinStateMachine::detail::MachineFormatter<std::formatter<std::string>> {};
#endif
