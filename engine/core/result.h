#pragma once
// Result<T>: a value or an error, for expected failures such as bad designer data or an
// unreadable file. Programmer errors are asserts; exceptions never cross the frame loop.

#include <string>
#include <utility>
#include <variant>
#include "engine/core/assert.h"

namespace engine {

// One error line: for data errors it names the file, the JSON pointer and what was expected.
struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        GA_ASSERT(ok(), "the value of a failed result");
        return std::get<0>(state_);
    }
    const T& value() const& {
        GA_ASSERT(ok(), "the value of a failed result");
        return std::get<0>(state_);
    }
    T&& value() && {
        GA_ASSERT(ok(), "the value of a failed result");
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const {
        GA_ASSERT(!ok(), "the error of a successful result");
        return std::get<1>(state_);
    }

  private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const Error& error() const {
        GA_ASSERT(!ok_, "the error of a successful result");
        return error_;
    }

  private:
    Error error_;
    bool ok_ = true;
};

inline Result<void> Ok() { return {}; }

}  // namespace engine
