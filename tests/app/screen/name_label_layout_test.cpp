// The nick names' layout on the screen: sized with the character between a reading size and a
// ceiling (times the player's text size), faded with distance, lifted clear of one another
// nearest first, hidden when crowded out, and kept inside the safe area.

#include "name_label_layout.h"

#include "case_name.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include <vector>

namespace {

using app::NameLabel;
using app::NameLabelStyle;
using engine::ui::Rect;

// Rect is built from a minimum corner and a size, and y grows upward, so a box's min.y is its
// bottom edge.
const Rect kScreen{{0, 0}, {1280, 720}};

// The defaults describe a nearby character whose name meets no limit: 0.3 of 100 pixels is 30,
// between the reading size of 14 and the ceiling of 34.
NameLabel At(glm::vec2 anchor, float characterPixels = 100.0f, float distanceRatio = 1.0f) {
    NameLabel l;
    l.anchor = anchor;
    l.characterPixels = characterPixels;
    l.distanceRatio = distanceRatio;
    l.widthPerPixel = 3.0f;  // a name about six letters long
    return l;
}

// More than half a pixel of one over the other.
bool Overlap(const Rect& a, const Rect& b) {
    // The intersection runs from the larger minimum to the smaller maximum. Where the boxes are
    // apart on an axis, its extent comes out negative and the test below fails.
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

// One lone name: the character's height on the screen and the player's text size go in, and the
// expected text height comes out in pixels.
struct SizeCase {
    const char* name;
    float characterPixels;
    float textScale;
    float pixels;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class NameLabelSize : public ::testing::TestWithParam<SizeCase> {};

// A single label in the middle of the screen has no neighbour to be lifted over and no edge to be
// pushed from, so only the sizing rule decides the result.
TEST_P(NameLabelSize, FollowsTheCharacterBetweenTheReadingSizeAndTheCeiling) {
    const SizeCase& c = GetParam();
    NameLabelStyle style;
    style.textScale = c.textScale;
    std::vector<NameLabel> labels{At({640, 360}, c.characterPixels)};
    std::vector<std::size_t> order;
    // The labels are laid out in place: the caller fills in the anchor and sizes, then reads back
    // shown, pixels, alpha and box.
    app::LayOutNameLabels(labels, style, kScreen, order);
    ASSERT_TRUE(labels[0].shown);
    EXPECT_NEAR(labels[0].pixels, c.pixels, 1e-3f);
    // The box is taller than the text by the line spacing, so stacked names keep a gap between
    // their letters.
    EXPECT_NEAR(labels[0].box.size.y, c.pixels * style.lineSpacing, 1e-3f);
    EXPECT_NEAR(labels[0].box.center().x, 640.0f, 1e-3f) << "centred over the head";
    EXPECT_NEAR(labels[0].box.min.y, 360.0f, 1e-3f) << "standing on the point over the head";
}

// The expected size is 0.3 of the character, held between 14 and 34, with all three multiplied by
// the text scale. For 60 pixels at 1.25 that is 18 * 1.25 = 22.5; for 20 pixels at 1.5 the share
// is only 9, so the floor of 14 * 1.5 = 21 wins.
INSTANTIATE_TEST_SUITE_P(Names, NameLabelSize,
                         ::testing::Values(SizeCase{"ShareOfTheCharacter", 80.0f, 1.0f, 24.0f},  // 0.3 of 80 px
                                           SizeCase{"TinyCharacterKeepsTheReadingSize", 20.0f, 1.0f, 14.0f},
                                           SizeCase{"HugeCharacterStopsAtTheCeiling", 400.0f, 1.0f, 34.0f},
                                           SizeCase{"ReadingSizeGrowsWithTheTextSize", 20.0f, 1.5f, 21.0f},
                                           SizeCase{"ShareGrowsWithTheTextSize", 60.0f, 1.25f, 22.5f},
                                           SizeCase{"CeilingGrowsWithTheTextSize", 400.0f, 1.5f, 51.0f}),
                         testing_support::CaseName());

// The anchors are 300 pixels apart so that crowding plays no part. The ratio 1.625 lies midway
// between 1.25 and 2, giving 1 - 0.5 * (1 - 0.45) = 0.725.
TEST(NameLabelLayout, FadesWithDistanceFromTheCamera) {
    NameLabelStyle style;  // full to 1.25 times the player's distance, 0.45 from 2 times
    std::vector<NameLabel> labels{At({100, 100}, 100, 1.0f), At({400, 100}, 100, 1.25f), At({700, 100}, 100, 1.625f),
                                  At({1000, 100}, 100, 3.0f)};
    std::vector<std::size_t> order;
    app::LayOutNameLabels(labels, style, kScreen, order);
    EXPECT_FLOAT_EQ(labels[0].alpha, 1.0f);
    EXPECT_FLOAT_EQ(labels[1].alpha, 1.0f);
    EXPECT_NEAR(labels[2].alpha, 0.725f, 1e-4f) << "half way";
    EXPECT_FLOAT_EQ(labels[3].alpha, 0.45f) << "never fainter than the faded alpha";
}

// Priority comes from distanceRatio and not from the position in the list, so the names are placed
// in the order 3, 2, 1, 0.
TEST(NameLabelLayout, CrowdedNamesAreLiftedNearestFirstAndTheRestHidden) {
    NameLabelStyle style;
    // Four characters in a huddle, listed farthest first: the nearest keeps its place.
    std::vector<NameLabel> labels{At({640, 300}, 100, 1.3f), At({650, 300}, 100, 1.2f), At({630, 300}, 100, 1.1f),
                                  At({645, 300}, 100, 1.0f)};
    std::vector<std::size_t> order;
    app::LayOutNameLabels(labels, style, kScreen, order);
    EXPECT_TRUE(labels[3].shown);
    EXPECT_NEAR(labels[3].box.min.y, 300.0f, 1e-3f) << "the nearest stays over its head";
    EXPECT_TRUE(labels[2].shown);
    EXPECT_TRUE(labels[1].shown);
    EXPECT_GT(labels[1].box.min.y, labels[2].box.min.y) << "farther ones are lifted higher";
    EXPECT_FALSE(labels[0].shown) << "two lifts are all a name gets";
    // Only pairs that are both shown count, since a hidden name may keep a box that lies over
    // another.
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (labels[i].shown && labels[j].shown) {
                EXPECT_FALSE(Overlap(labels[i].box, labels[j].box)) << i << " and " << j;
            }
}

// The counterpart of the crowded case: names that do not touch must not be lifted at all.
TEST(NameLabelLayout, NamesApartStayWhereTheyAre) {
    std::vector<NameLabel> labels{At({300, 300}), At({900, 300})};
    std::vector<std::size_t> order;
    app::LayOutNameLabels(labels, NameLabelStyle{}, kScreen, order);
    for (const NameLabel& l : labels) {
        EXPECT_TRUE(l.shown);
        EXPECT_NEAR(l.box.min.y, 300.0f, 1e-3f);
    }
}

TEST(NameLabelLayout, ANameIsKeptInsideTheSafeArea) {
    // The area ends at x 1240 and y 580. The first anchor lies beyond its left and top edges, the
    // second beyond its right and bottom ones, so two names try all four sides.
    const Rect safe{{40, 20}, {1200, 560}};  // a notch at the left, a bar at the top
    std::vector<NameLabel> labels{At({10, 700}), At({1270, 5})};
    std::vector<std::size_t> order;
    app::LayOutNameLabels(labels, NameLabelStyle{}, safe, order);
    for (const NameLabel& l : labels) {
        // A name past the edge is moved inside and not hidden.
        ASSERT_TRUE(l.shown);
        EXPECT_GE(l.box.min.x, safe.min.x - 1e-3f);
        EXPECT_GE(l.box.min.y, safe.min.y - 1e-3f);
        EXPECT_LE(l.box.max().x, safe.max().x + 1e-3f);
        EXPECT_LE(l.box.max().y, safe.max().y + 1e-3f);
    }
}

}  // namespace
