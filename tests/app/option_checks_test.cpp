// The checked command-line options: each bad value is one error line naming the option, what
// was expected (ranges in plain numbers) and what was given.

#include "option_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace opt = app::options;

// Runs argument lists through a small CLI11 parser built with the checked option helpers and
// compares the resulting error text with an exact string. The test body makes a fresh parser and
// fresh variables for each row, so no row sees values left by another. The raw arguments go to
// EmptyAssignment first, and the parser runs only when that finds nothing. Both outcomes land in
// the same string, which stays empty when the arguments pass.
struct OptionCase {
    const char* name;
    std::vector<const char*> args;  // after the program name
    const char* error;              // the parser's error line; "" when the arguments pass
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// without it, failures would show the row as raw bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class CheckedOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CheckedOptions, RefuseBadValuesWithOneLine) {
    CLI::App cli;
    int frames = 0;
    // Wider than the range it is checked against: 4294967296 fits in 64 bits, so only the range
    // check can refuse it.
    std::uint64_t seed = 1;
    float dt = 0.02f;
    std::optional<float> fill;
    std::string scene;
    opt::AddWholeNumber(cli, "--seed", seed, 0, 2147483647, "");
    opt::AddWholeNumber(cli, "--frames", frames, 1, 2147483647, "");
    // The flag excludes the minimum itself, so "0" is refused here, while --fill below has the
    // same limits without it and accepts "0".
    opt::AddNumber(cli, "--dt", dt, {0.0, 1.0, /*aboveMin=*/true}, "");
    opt::AddNumber(cli, "--fill", fill, {0.0, 1.0}, "");
    opt::AddText(cli, "--scene", scene, "");
    // CLI11 takes the first entry as the program name and doesn't parse it, so the row's arguments
    // start at index 1.
    std::vector<const char*> argv{"grapple-arena"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    std::string error;
    // Has to look before the parser does, while "--scene=" is still one raw argument with nothing
    // after the sign.
    if (auto empty = opt::EmptyAssignment(static_cast<int>(argv.size()), argv.data())) {
        error = *empty;
    } else {
        try {
            cli.parse(static_cast<int>(argv.size()), argv.data());
        } catch (const CLI::ParseError& e) {
            // CLI11 reports a refusal by throwing; an exception of another type isn't caught here
            // and fails the test.
            error = e.what();
        }
    }
    // Compares the whole text, so an extra line or prefix around the expected message fails too.
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CheckedOptions,
    ::testing::Values(
        OptionCase{
            "GoodValues", {"--seed", "2147483647", "--frames", "1", "--dt", "1", "--fill", "0", "--scene", "a"}, ""},
        OptionCase{
            "NegativeSeed", {"--seed", "-1"}, "--seed: expected a whole number from 0 to 2147483647, got \"-1\""},
        OptionCase{"SeedBeyond32Bits",
                   {"--seed", "4294967296"},
                   "--seed: expected a whole number from 0 to 2147483647, got \"4294967296\""},
        OptionCase{"SeedBeyond64Bits",
                   {"--seed", "99999999999999999999999"},
                   "--seed: expected a whole number from 0 to 2147483647, got \"99999999999999999999999\""},
        OptionCase{"SeedNotANumber",
                   {"--seed", "seven"},
                   "--seed: expected a whole number from 0 to 2147483647, got \"seven\" (not a number)"},
        OptionCase{"FractionForFrames",
                   {"--frames", "2.5"},
                   "--frames: expected a whole number from 1 to 2147483647, got \"2.5\""},
        OptionCase{
            "ZeroFrames", {"--frames", "0"}, "--frames: expected a whole number from 1 to 2147483647, got \"0\""},
        OptionCase{"NanStep", {"--dt", "nan"}, "--dt: expected a number above 0 and at most 1, got \"nan\""},
        OptionCase{"ZeroStep", {"--dt", "0"}, "--dt: expected a number above 0 and at most 1, got \"0\""},
        OptionCase{"NegativeStep", {"--dt", "-0.5"}, "--dt: expected a number above 0 and at most 1, got \"-0.5\""},
        OptionCase{"InfiniteFill", {"--fill", "inf"}, "--fill: expected a number from 0 to 1, got \"inf\""},
        OptionCase{"HugeFill", {"--fill", "1e400"}, "--fill: expected a number from 0 to 1, got \"1e400\""},
        OptionCase{"StepNotANumber",
                   {"--dt", "fast"},
                   "--dt: expected a number above 0 and at most 1, got \"fast\" (not a number)"},
        OptionCase{"EmptyValue", {"--scene", ""}, "--scene: expected a value, got an empty one"},
        OptionCase{"EmptyNumber", {"--dt", ""}, "--dt: expected a value, got an empty one"},
        OptionCase{"EmptyAssignment", {"--scene=", "--dt", "1"}, "--scene: expected a value, got an empty one"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
