// Reading the bots' nick-name list: line ends, the final line feed, blank lists.

#include "game/match/nick_names.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs a raw text with the exact list SplitNickNames must return for it, and with
// whether HasVisibleNickName finds a name to show in that list. The test passes the split result,
// not the raw text, to the second call.
struct NamesCase {
    const char* name;
    const char* text;
    std::vector<std::string> names;
    bool visible;
};

class NickNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(NickNames, SplitsAtLineFeeds) {
    const NamesCase& c = GetParam();
    const auto names = SplitNickNames(c.text);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(HasVisibleNickName(names), c.visible);
}

// In AllBlank, " \n\t\r\n" gives " " and "\t", as the return is dropped. Empty text gives no
// entry, while a lone line feed gives one empty entry.
INSTANTIATE_TEST_SUITE_P(
    Lists, NickNames,
    ::testing::Values(NamesCase{"ThreeLinesWithoutFinalLineFeed", "Ada\nBrick\nComet", {"Ada", "Brick", "Comet"}, true},
                      NamesCase{"FinalLineFeedIsNotAName", "Ada\nBrick\n", {"Ada", "Brick"}, true},
                      NamesCase{"WindowsLineEndsLoseTheirReturn", "Ada\r\nBrick\r\n", {"Ada", "Brick"}, true},
                      NamesCase{"InnerSpacesStay", "Big Ben\n", {"Big Ben"}, true},
                      NamesCase{"AnEmptyInnerLineIsKept", "Ada\n\nBrick", {"Ada", "", "Brick"}, true},
                      NamesCase{"EmptyText", "", {}, false}, NamesCase{"OnlyALineFeed", "\n", {""}, false},
                      NamesCase{"AllBlank", " \n\t\r\n", {" ", "\t"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
