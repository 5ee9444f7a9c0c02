#pragma once
// The errors the state-machine library raises. Every one is an exception whose what() is the
// exact message text; callers catch by kind. None of them is caught inside the library.

#include <stdexcept>
#include <string>

namespace OrrinStateMachine {

// A required callback was absent. parameter() names the parameter ("action").
class ArgumentMissingError : public std::invalid_argument {
  public:
    ArgumentMissingError(std::string parameter, const std::string& message)
        : std::invalid_argument(message), parameter_(std::move(parameter)) {}
    const std::string& parameter() const { return parameter_; }

  private:
    std::string parameter_;
};

// An argument that would break the machine's structure (a cycle of superstates).
class InvalidArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// An operation the machine cannot perform in its present configuration (an unconfigured state,
// an entry or exit action added twice).
class NotSupportedError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A lookup of a trigger that has no alternatives in a state.
class KeyNotFoundError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

}  // namespace OrrinStateMachine
