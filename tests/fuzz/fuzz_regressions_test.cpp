// Every input the fuzzers once crashed on, and the crash classes found before them, replayed
// through the same target bodies: none may crash again (under the asan preset: nor touch freed
// memory, leak or overflow). scripts/fuzz.sh adds new findings to the folders.

#include "case_name.h"
#include "fuzz_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TargetCase {
    const char* name;  // the target, and its folder under fuzz-regressions/
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class FuzzRegressions : public ::testing::TestWithParam<TargetCase> {};

TEST_P(FuzzRegressions, ReplayWithoutACrash) {
    const auto target = ga_fuzz::FindTarget(GetParam().name);
    ASSERT_NE(target, nullptr);
    const fs::path folder = fs::path(GA_FIXTURES_DIR) / "fuzz-regressions" / GetParam().name;
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename() != "README.md") inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << "no saved inputs under " << folder;
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(input.filename().string());
        EXPECT_EQ(target(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzRegressions,
                         ::testing::Values(TargetCase{"asset"}, TargetCase{"asset_folder"}, TargetCase{"preferences"},
                                           TargetCase{"nick_names"}, TargetCase{"replay"}),
                         testing_support::CaseName());

}  // namespace
