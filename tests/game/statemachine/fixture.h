#pragma once
// A small machine for the state-machine tests: a component that records what it is told, and
// enumerations whose member names show up in log lines and messages.

#include "game/statemachine/state_machine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sm_test {

enum class S { Idle, Walk, Throw, Hooked, Group, Inner, Other };
enum class T { Go, Throw, Back, Hook, Stay, Missing };

using Machine = OrrinStateMachine::StateMachine<S, T>;
using Journal = std::vector<std::string>;

struct Data : OrrinStateMachine::EnterDataBase {
    explicit Data(int v) : value(v) {}
    int value;
};
struct Out : OrrinStateMachine::ExitDataBase {};

// Appends "<name>.enter" / "<name>.exit" to a shared journal; optional hooks run inside.
struct Recorder : OrrinStateMachine::IStateController {
    Recorder(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override {
        journal.push_back(name + ".enter");
        received = data;
        if (onEntered) onEntered();
    }
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override {
        journal.push_back(name + ".exit");
        return exitRecord;
    }
    // Entry and exit actions need a named member function (actions have an identity).
    void Act() { journal.push_back(name + ".action"); }
    void Other() {}

    std::string name;
    std::vector<std::string>& journal;
    std::shared_ptr<OrrinStateMachine::EnterDataBase> received;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> exitRecord;
    std::function<void()> onEntered;
};

}  // namespace sm_test
