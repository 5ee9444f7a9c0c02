/*
 * Registers every option with CLI11 as a text option whose callback parses the value, then either
 * stores it or throws. The parse functions return a value or a message without the option's name,
 * so they also work outside the command line; the callback supplies the name. Destinations are
 * captured by reference and written while CLI11 parses, so they must outlive the app's parsing.
 */
#include "option_checks.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace app::options {
namespace {

// A value quoted for an error line, shortened: it is outside input.
std::string Quoted(std::string_view text) {
    // Text of exactly 40 characters is quoted whole; from 41 on, the first 40 are followed by
    // dots.
    std::string s(text.substr(0, 40));
    if (text.size() > 40) s += "...";
    return "\"" + s + "\"";
}

// Numbers in plain digits ("0.001", "2147483647"), never in exponent form.
std::string Plain(double v) {
    // The 1e15 bound keeps the cast within long long. NaN fails the equality and infinities fail
    // the bound, so neither reaches the cast.
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::ostringstream out;
    // 15 digits are few enough to hide binary rounding, so 0.1 prints as 0.1.
    out.precision(15);
    out << v;
    return out.str();
}

std::string RangeText(const NumberRange& r) {
    // The largest double stands for "no upper limit": {0, max, true} reads "a number above 0".
    if (r.max == std::numeric_limits<double>::max())
        return r.aboveMin ? "a number above " + Plain(r.min) : "a number of " + Plain(r.min) + " or more";
    return r.aboveMin ? "a number above " + Plain(r.min) + " and at most " + Plain(r.max)
                      : "a number from " + Plain(r.min) + " to " + Plain(r.max);
}

// Whether the whole text reads as a number (possibly beyond the double range).
bool ParsesWhole(std::string_view text, double& out) {
    // from_chars moves ptr past the whole number even when it is out of range, so "1e999" counts
    // as a number. It leaves `out` unchanged then, which is why callers use only the returned
    // bool. Leading spaces and a leading '+' are not accepted.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ptr == end && (ec == std::errc() || ec == std::errc::result_out_of_range);
}

// Stores the checked value, or throws CLI11's validation error, which the parser turns into
// the option's error line.
template <class Parse, class Store>
CLI::Option* AddChecked(CLI::App& app, const std::string& name, Parse parse, Store store, const std::string& help) {
    // The lambda copies name, parse and store because it runs later, during parsing, when this
    // function's arguments are gone.
    return app.add_option_function<std::string>(
        name,
        [name, parse, store](const std::string& text) {
            auto value = parse(text);
            if (!value) throw CLI::ValidationError(name, value.error().message);
            store(value.value());
        },
        help);
}

}  // namespace

// Starts at 1 to skip the program's name.
std::optional<std::string> EmptyAssignment(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") return std::nullopt;  // what follows is not options
        // The first '=' must also be the last character: "--out=" is reported, while "--out=a="
        // passes because its value is "a=". The size test asks for at least one character of name
        // between the dashes and the '='.
        if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '=' && arg.find('=') == arg.size() - 1)
            return std::string(arg.substr(0, arg.size() - 1)) + ": expected a value, got an empty one";
    }
    return std::nullopt;
}

// Tries an exact integer first. What fails that is read again as a double, only to choose the
// message: "3.5" and integers too big for 64 bits are numbers of the wrong kind, "ten" is not a
// number.
engine::Result<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max) {
    if (text.empty()) return engine::Error{"expected a value, got an empty one"};
    const std::string expected = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ptr == end && ec == std::errc()) {
        if (v < min || v > max) return engine::Error{expected + ", got " + Quoted(text)};
        return v;
    }
    double asNumber = 0;
    if (ParsesWhole(text, asNumber)) return engine::Error{expected + ", got " + Quoted(text)};  // 3.5, 1e30
    return engine::Error{expected + ", got " + Quoted(text) + " (not a number)"};
}

// Parsing straight into an unsigned type makes from_chars refuse a '-', so "-1" is an error
// instead of wrapping to the largest seed.
engine::Result<std::uint64_t> ParseSeed(std::string_view text) {
    if (text.empty()) return engine::Error{"expected a value, got an empty one"};
    const std::string expected =
        "expected a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ptr == end && ec == std::errc()) return v;
    double asNumber = 0;
    if (ParsesWhole(text, asNumber)) return engine::Error{expected + ", got " + Quoted(text)};  // -1, 3.5, 1e30
    return engine::Error{expected + ", got " + Quoted(text) + " (not a number)"};
}

engine::Result<double> ParseNumber(std::string_view text, NumberRange range) {
    if (text.empty()) return engine::Error{"expected a value, got an empty one"};
    const std::string expected = "expected " + RangeText(range);
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // An out-of-range result goes on to the range check, so "1e999" is reported as outside the
    // limits, not as no number.
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return engine::Error{expected + ", got " + Quoted(text) + " (not a number)"};
    // ec must be tested as well as v: after an out-of-range result v is still 0, which a range
    // containing 0 would accept. NaN and infinities parse successfully and are refused here.
    const bool inRange =
        ec == std::errc() && std::isfinite(v) && (range.aboveMin ? v > range.min : v >= range.min) && v <= range.max;
    if (!inRange) return engine::Error{expected + ", got " + Quoted(text)};
    return v;
}

// Refuses only empty text; spaces count as a value. Returning a Result lets it plug into
// AddChecked like the number parsers.
engine::Result<std::string> ParseText(std::string_view text) {
    if (text.empty()) return engine::Error{"expected a value, got an empty one"};
    return std::string(text);
}

CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, int& into, int min, int max,
                            const std::string& help) {
    // The limits are ints, so a value that passed them fits the cast below.
    return AddChecked(
        app, name, [min, max](const std::string& t) { return ParseWholeNumber(t, min, max); },
        [&into](std::int64_t v) { into = static_cast<int>(v); }, help);
}

// `into` is written only when the option is given, so an optional left empty tells the caller it
// was absent.
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, std::optional<int>& into, int min, int max,
                            const std::string& help) {
    return AddChecked(
        app, name, [min, max](const std::string& t) { return ParseWholeNumber(t, min, max); },
        [&into](std::int64_t v) { into = static_cast<int>(v); }, help);
}

CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, std::uint64_t& into, std::uint64_t min,
                            std::uint64_t max, const std::string& help) {
    // ParseWholeNumber works in signed 64 bits, so both limits are capped at 9223372036854775807
    // before the cast; a larger `max` would otherwise turn negative. Values above that cap are
    // refused here; AddSeed takes the full unsigned range.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const auto lo = static_cast<std::int64_t>(std::min(min, limit)),
               hi = static_cast<std::int64_t>(std::min(max, limit));
    return AddChecked(
        app, name, [lo, hi](const std::string& t) { return ParseWholeNumber(t, lo, hi); },
        [&into](std::int64_t v) { into = static_cast<std::uint64_t>(v); }, help);
}

CLI::Option* AddSeed(CLI::App& app, const std::string& name, std::optional<std::uint64_t>& into,
                     const std::string& help) {
    return AddChecked(
        app, name, ParseSeed, [&into](std::uint64_t v) { into = v; }, help);
}

CLI::Option* AddNumber(CLI::App& app, const std::string& name, float& into, NumberRange range,
                       const std::string& help) {
    // The range is compared in double, before the value is narrowed to float.
    return AddChecked(
        app, name, [range](const std::string& t) { return ParseNumber(t, range); },
        [&into](double v) { into = static_cast<float>(v); }, help);
}

CLI::Option* AddNumber(CLI::App& app, const std::string& name, std::optional<float>& into, NumberRange range,
                       const std::string& help) {
    return AddChecked(
        app, name, [range](const std::string& t) { return ParseNumber(t, range); },
        [&into](double v) { into = static_cast<float>(v); }, help);
}

CLI::Option* AddText(CLI::App& app, const std::string& name, std::string& into, const std::string& help) {
    return AddChecked(
        app, name, ParseText, [&into](const std::string& v) { into = v; }, help);
}

// Checks only that the text is not empty; whether the path exists is left to whoever opens it.
CLI::Option* AddPath(CLI::App& app, const std::string& name, std::filesystem::path& into, const std::string& help) {
    return AddChecked(
        app, name, ParseText, [&into](const std::string& v) { into = v; }, help);
}

}  // namespace app::options
