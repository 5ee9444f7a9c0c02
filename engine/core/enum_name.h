#pragma once
// Names of enumeration members, for messages, log lines and designer data, without a
// hand-written switch per enum. The compiler spells a value template argument by its member
// name in __PRETTY_FUNCTION__ ("... V = States::GameState]"); a value that is not a member is
// spelt as a cast ("(States)7"). We scan a range of values once, at compile time, per enum type:
// EnumNameRange<E>, by default every value of a one-byte enum and [-16, 127] of a wider one.
// An enum with members outside its range must declare a range that holds them all (a scan costs
// compile time per value, so the default stays small):
//
//   enum class Layer : std::int32_t { Floor = 0, Special = 1000 };
//   template <> struct engine::EnumNameRange<Layer> { static constexpr long long min = 0, max = 1000; };
//
//   enum class Color { Red, Green };
//   engine::EnumName(Color::Green)            -> "Green"
//   engine::EnumFromName<Color>("Red")        -> Color::Red
//   engine::EnumName(static_cast<Color>(9))   -> "9"  (not a member: its number)

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// The values scanned for member names (both ends included).
template <class E>
struct EnumNameRange {
  private:
    using U = std::underlying_type_t<E>;
    static constexpr bool kByte = sizeof(U) == 1;

  public:
    static constexpr long long min =
        kByte ? std::numeric_limits<U>::min() : std::max<long long>(-16, std::numeric_limits<U>::min());
    static constexpr long long max = kByte ? std::numeric_limits<U>::max() : 127;
};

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

template <class E, long long... I>
constexpr auto EnumNameTable(std::integer_sequence<long long, I...>) {
    return std::array<std::string_view, sizeof...(I)>{
        RawEnumValueName<E, static_cast<E>(I + EnumNameRange<E>::min)>()...};
}

template <class E>
inline constexpr auto kEnumNames =
    EnumNameTable<E>(std::make_integer_sequence<long long, EnumNameRange<E>::max - EnumNameRange<E>::min + 1>{});

// The table index of a value, or -1 outside the scanned range.
template <class E>
constexpr long long EnumIndex(E value) {
    const auto n = static_cast<long long>(value);
    return n < EnumNameRange<E>::min || n > EnumNameRange<E>::max ? -1 : n - EnumNameRange<E>::min;
}

}  // namespace detail

// The member's name as a view of static storage, or an empty view for a value that is no member.
// Never allocates: for hot paths such as a state machine's log line.
template <class E>
requires std::is_enum_v<E>
constexpr std::string_view EnumNameView(E value) {
    const long long i = detail::EnumIndex(value);
    return i < 0 ? std::string_view() : detail::kEnumNames<E>[static_cast<std::size_t>(i)];
}

// The member's name; for a value that is no member, its number in decimal.
template <class E>
requires std::is_enum_v<E> std::string EnumName(E value) {
    if (const auto name = EnumNameView(value); !name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(value));
}

// The member with this exact name, if any.
template <class E>
requires std::is_enum_v<E> std::optional<E> EnumFromName(std::string_view name) {
    const auto& table = detail::kEnumNames<E>;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].empty() && table[i] == name)
            return static_cast<E>(static_cast<long long>(i) + EnumNameRange<E>::min);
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
