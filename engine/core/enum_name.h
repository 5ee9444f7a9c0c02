#pragma once
// Names of enumeration members, for messages, log lines and designer data, without a
// hand-written switch per enum. The compiler spells a value template argument by its member
// name in __PRETTY_FUNCTION__ ("... V = States::GameState]"); a value that is not a member is
// spelt as a cast ("(States)7"). We scan the values [kEnumNameMin, kEnumNameMax] once, at compile
// time, per enum type.
//
//   enum class Color { Red, Green };
//   engine::EnumName(Color::Green)            -> "Green"
//   engine::EnumFromName<Color>("Red")        -> Color::Red
//   engine::EnumName(static_cast<Color>(9))   -> "9"  (not a member: its number)

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

inline constexpr int kEnumNameMin = -16;
inline constexpr int kEnumNameMax = 127;

namespace detail {

template <class E, E V>
constexpr std::string_view RawEnumValueName() {
#if defined(__clang__) || defined(__GNUC__)
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    // g++: "... [with E = ns::Color; E V = ns::Color::Green; ...]"
    // clang: "... [E = ns::Color, V = ns::Color::Green]"
    constexpr auto vpos = f.rfind("V = ");
    constexpr auto start = vpos + 4;
    constexpr auto end = f.find_first_of(";]", start);
    constexpr std::string_view full = f.substr(start, end - start);
    // A non-member is printed as a cast or a bare number.
    if constexpr (full.empty() || full.front() == '(' || (full.front() >= '0' && full.front() <= '9') ||
                  full.front() == '-') {
        return {};
    } else {
        constexpr auto colon = full.rfind("::");
        return colon == std::string_view::npos ? full : full.substr(colon + 2);
    }
#else
#error "enum names need __PRETTY_FUNCTION__"
#endif
}

template <class E, int... I>
constexpr auto EnumNameTable(std::integer_sequence<int, I...>) {
    return std::array<std::string_view, sizeof...(I)>{RawEnumValueName<E, static_cast<E>(I + kEnumNameMin)>()...};
}

template <class E>
inline constexpr auto kEnumNames = EnumNameTable<E>(std::make_integer_sequence<int, kEnumNameMax - kEnumNameMin + 1>{});

}  // namespace detail

// The member's name as a view of static storage, or an empty view for a value that is no member.
// Never allocates: for hot paths such as a state machine's log line.
template <class E>
requires std::is_enum_v<E>
constexpr std::string_view EnumNameView(E value) {
    const auto n = static_cast<long long>(value);
    if (n < kEnumNameMin || n > kEnumNameMax) return {};
    return detail::kEnumNames<E>[static_cast<std::size_t>(n - kEnumNameMin)];
}

// The member's name; for a value that is no member, its number in decimal.
template <class E>
requires std::is_enum_v<E> std::string EnumName(E value) {
    const auto n = static_cast<long long>(value);
    if (n >= kEnumNameMin && n <= kEnumNameMax) {
        const auto name = detail::kEnumNames<E>[static_cast<std::size_t>(n - kEnumNameMin)];
        if (!name.empty()) return std::string(name);
    }
    return std::to_string(n);
}

// The member with this exact name, if any.
template <class E>
requires std::is_enum_v<E> std::optional<E> EnumFromName(std::string_view name) {
    const auto& table = detail::kEnumNames<E>;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].empty() && table[i] == name) return static_cast<E>(static_cast<int>(i) + kEnumNameMin);
    return std::nullopt;
}

// Every member's name, in value order (for error messages listing what was expected).
template <class E>
requires std::is_enum_v<E> std::string EnumMemberList() {
    std::string out;
    for (auto name : detail::kEnumNames<E>) {
        if (name.empty()) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

}  // namespace engine
