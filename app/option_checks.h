#pragma once
// Checked command-line options, shared by every subcommand. Each option takes its value as text
// and checks it here, so every bad value gets the same kind of one-line error and exit code 2:
//
//   --seed: expected a whole number from 0 to 2147483647, got "-1"
//   --frames: expected a whole number from 0 to 2147483647, got "ten" (not a number)
//   --dt: expected a number above 0 and at most 1, got "nan"
//   --out: expected a value, got an empty one
//
// The parse functions are the checks themselves, for values from elsewhere (the environment).

#include "engine/core/result.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app::options {

// The limits of a number option; `aboveMin`: the minimum itself is refused ("above 0").
struct NumberRange {
    double min;
    double max;
    bool aboveMin = false;
};

// A whole number in [min, max], written in decimal digits (a leading '-' for negative ones).
engine::Result<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max);
// A whole number from 0 to 18446744073709551615 (a 64-bit seed, as the simulator prints them).
engine::Result<std::uint64_t> ParseSeed(std::string_view text);
// A finite number in the range (never NaN or an infinity).
engine::Result<double> ParseNumber(std::string_view text, NumberRange range);
// Any text but the empty one.
engine::Result<std::string> ParseText(std::string_view text);

// An argument "--name=" with nothing after the '=' (the parser would take the next argument as
// its value): the error line for the first such, or none. Checked before parsing.
std::optional<std::string> EmptyAssignment(int argc, const char* const* argv);

// The options. `name` is "--seed" for a flag option or "PATH" for a positional one; the value is
// stored only when it passes.
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, int& into, int min, int max,
                            const std::string& help);
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, std::optional<int>& into, int min, int max,
                            const std::string& help);
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, std::uint64_t& into, std::uint64_t min,
                            std::uint64_t max, const std::string& help);
CLI::Option* AddSeed(CLI::App& app, const std::string& name, std::optional<std::uint64_t>& into,
                     const std::string& help);
CLI::Option* AddNumber(CLI::App& app, const std::string& name, float& into, NumberRange range, const std::string& help);
CLI::Option* AddNumber(CLI::App& app, const std::string& name, std::optional<float>& into, NumberRange range,
                       const std::string& help);
CLI::Option* AddText(CLI::App& app, const std::string& name, std::string& into, const std::string& help);
CLI::Option* AddPath(CLI::App& app, const std::string& name, std::filesystem::path& into, const std::string& help);

}  // namespace app::options
