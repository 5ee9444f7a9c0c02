#pragma once
// Action: an entry or exit action with an identity. A state refuses the same action twice, so an
// action must be comparable: two actions are the same when they call the same function on the
// same target object. Lambdas have no such identity, hence actions are made from functions named
// at compile time:
//
//   Action::Of<&Countdown::Begin>(countdown)   // member function void() of a target object
//   Action::Of<&PlayFanfare>()                 // free function void()
//
// The text form of an action (text()) is the function's qualified name as the compiler spells
// it, e.g. "Countdown::Begin" or "audio::PlayFanfare"; it appears in the duplicate-action error.
// A default-constructed action is absent. Calling an action neither allocates nor copies.

#include <string_view>
#include <type_traits>

namespace OrrinStateMachine {

namespace detail {

template <auto Function>
constexpr std::string_view FunctionName() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    // g++: "... [with auto Function = &ns::Type::Name; std::string_view = ...]"
    // clang: "... [Function = &ns::Type::Name]"
    constexpr auto start = f.find("Function = ") + 11;
#if defined(__clang__)
    constexpr auto end = f.rfind(']');
#else
    constexpr auto end = f.find(';', start) == std::string_view::npos ? f.rfind(']') : f.find(';', start);
#endif
    constexpr std::string_view name = f.substr(start, end - start);
    return name.starts_with('&') ? name.substr(1) : name;
}

// One object per function: its address is the function's identity (distinct variables have
// distinct addresses, which is not guaranteed of distinct function instantiations).
template <auto Function>
inline constexpr char kFunctionKey = 0;

template <class M>
struct MemberTraits;
template <class C>
struct MemberTraits<void (C::*)()> {
    using Class = C;
};
template <class C>
struct MemberTraits<void (C::*)() const> {
    using Class = const C;
};
template <class C>
struct MemberTraits<void (C::*)() noexcept> {
    using Class = C;
};
template <class C>
struct MemberTraits<void (C::*)() const noexcept> {
    using Class = const C;
};

}  // namespace detail

class Action {
  public:
    Action() = default;  // absent

    // A member function `void()` of `target`; the target must outlive the machine's use of it.
    template <auto Member>
    requires std::is_member_function_pointer_v<decltype(Member)>
    static Action Of(typename detail::MemberTraits<decltype(Member)>::Class& target) {
        using Class = typename detail::MemberTraits<decltype(Member)>::Class;
        Action a;
        a.target_ = const_cast<void*>(static_cast<const void*>(&target));
        a.call_ = [](void* t) { (static_cast<Class*>(t)->*Member)(); };
        a.key_ = &detail::kFunctionKey<Member>;
        a.text_ = detail::FunctionName<Member>();
        return a;
    }

    // A free function (or static member function) `void()`.
    template <auto Function>
    requires std::is_invocable_r_v<void, decltype(Function)> &&
        (!std::is_member_function_pointer_v<decltype(Function)>)static Action Of() {
        Action a;
        a.call_ = [](void*) { Function(); };
        a.key_ = &detail::kFunctionKey<Function>;
        a.text_ = detail::FunctionName<Function>();
        return a;
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()() const { call_(target_); }

    // The same function on the same target object.
    friend bool operator==(const Action& a, const Action& b) { return a.key_ == b.key_ && a.target_ == b.target_; }

    std::string_view text() const { return text_; }

  private:
    void* target_ = nullptr;
    void (*call_)(void*) = nullptr;
    const void* key_ = nullptr;
    std::string_view text_;
};

}  // namespace OrrinStateMachine
