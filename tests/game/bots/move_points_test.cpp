// The pieces of wandering that stand on their own: the claim clearance of the move-point
// registry, the designer limit on the minimum distances, and the candidate step with its two flips.

#include "engine/core/random.h"
#include "engine/data/asset_database.h"
#include "engine/physics/box_collider.h"
#include "game/bots/bot_move_state.h"
#include "game/bots/register_bots.h"
#include "game/match/enemy_move_points_controller.h"
#include "scratch_dir.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// ---- clearance: strictly closer than 4.0 to a claim is refused ----

struct ClearanceCase {
    const char* name;
    glm::vec3 candidate;  // the claim is at (1, 0, 2)
    bool refused;
};
// GoogleTest finds this by its fixed name and prints the case name in its output instead of the
// raw bytes of the struct.
void PrintTo(const ClearanceCase& c, std::ostream* os) { *os << c.name; }

class Clearance : public testing::TestWithParam<ClearanceCase> {};

TEST_P(Clearance, RefusesOnlyCandidatesStrictlyCloserThanFour) {
    testing_support::TestWorld w;
    auto& registry = w.Create("MovePoints").AddComponent<EnemyMovePointsController>();
    registry.Claim({1, 0, 2});
    EXPECT_EQ(registry.IsTooCloseToAClaim(GetParam().candidate), GetParam().refused);
}

// Distances are from the claim at (1, 0, 2). JustInside is 4.999 - 1 = 3.999 away and refused;
// ExactlyFour is 5 - 1 = 4 away and accepted, so the comparison must stay strict.
// ExactlyFourDiagonally differs from the claim in height alone: if height were left out, its
// distance would be 0 and it would be refused, so this case also pins that the distance is
// three-dimensional.
INSTANTIATE_TEST_SUITE_P(Boundary, Clearance,
                         testing::Values(ClearanceCase{"SamePoint", {1, 0, 2}, true},
                                         ClearanceCase{"JustInside", {4.999f, 0, 2}, true},
                                         ClearanceCase{"ExactlyFour", {5, 0, 2}, false},
                                         ClearanceCase{"ExactlyFourDiagonally", {1, 4, 2}, false},
                                         ClearanceCase{"Farther", {1, 0, 7}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Claims behave as a set compared by exact value: three calls leave two entries because the
// repeated point is not added again. One release is therefore enough to free a point, however
// often it was claimed.
TEST(MovePoints, ClaimsOnceAndReleasesOnlyAnExactlyEqualPoint) {
    testing_support::TestWorld w;
    auto& registry = w.Create("MovePoints").AddComponent<EnemyMovePointsController>();
    registry.Claim({1, 2, 3});
    registry.Claim({1, 2, 3});
    registry.Claim({9, 0, 0});
    EXPECT_EQ(registry.CurrentPoins.size(), 2u);
    // A difference of 0.0001 in z is still a different float, so nothing is released. Whoever
    // claims a point has to keep that same value for the release, not compute it again.
    registry.Release({1, 2, 3.0001f});
    EXPECT_EQ(registry.CurrentPoins.size(), 2u);
    registry.Release({1, 2, 3});
    EXPECT_EQ(registry.CurrentPoins, (std::vector<glm::vec3>{{9, 0, 0}}));
}

// ---- designer limit: a minimum distance must lie below ShortMoveRadius ----

struct LimitCase {
    const char* name;
    float shortRadius, shortMin, longMin;
    // Doubles as the expected outcome and as the text looked for in the error message.
    const char* refusedField;  // null: accepted
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class MinimumDistanceLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(MinimumDistanceLimit, IsADataErrorNamingTheField) {
    const LimitCase& c = GetParam();
    // The case name is part of the directory name, so the cases do not write over each other's
    // template.
    const fs::path root = testing_support::ScratchDir(std::string("bots-limit-") + c.name);
    fs::create_directories(root / "templates");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the database reads it.
    std::ofstream(root / "templates" / "bot.json")
        << R"({ "type": "Template", "root": { "name": "Bot", "components": [ { "type": "BotMoveState", )"
        << "\"ShortMoveRadius\": " << c.shortRadius << ", \"ShortMinDistance\": " << c.shortMin
        << ", \"LongMoveRadius\": 10, \"LongMinDistance\": " << c.longMin << " } ] } }";
    // A local registry that gets the bot types alone keeps this test apart from whatever the
    // global registry holds.
    engine::data::Registry registry;
    RegisterBotsTypes(registry);
    engine::data::AssetDatabase db(root, registry);
    const auto loaded = db.Load<engine::data::Template>("templates/bot.json");
    if (!c.refusedField) {
        EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    } else {
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().message.find("templates/bot.json"), std::string::npos) << loaded.error().message;
        // The slash before the field name asks for the field's path in the document, so a message
        // that mentions the name merely in passing does not pass.
        EXPECT_NE(loaded.error().message.find(std::string("/") + c.refusedField), std::string::npos)
            << loaded.error().message;
        EXPECT_NE(loaded.error().message.find("below ShortMoveRadius"), std::string::npos) << loaded.error().message;
    }
    fs::remove_all(root);
}

// Both minimums are measured against ShortMoveRadius, which is 6 here, and equality is already
// refused: 5.99 passes, 6 does not. The last case shows that LongMoveRadius plays no part: a
// LongMinDistance of 8 lies below the long radius of 10 but is refused because it is not below 6.
INSTANTIATE_TEST_SUITE_P(Boundary, MinimumDistanceLimit,
                         testing::Values(LimitCase{"BothBelow", 6, 5.99f, 5.99f, nullptr},
                                         LimitCase{"ShortEqualToRadius", 6, 6, 3, "ShortMinDistance"},
                                         LimitCase{"LongEqualToRadius", 6, 2, 6, "LongMinDistance"},
                                         LimitCase{"LongAboveRadiusButBelowItsSearch", 6, 2, 8, "LongMinDistance"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the candidate step: p + v, else p - v, else p + v outside the area ----

enum class AreaAround { PlusSide, MinusSide, Elsewhere };
struct FlipCase {
    const char* name;
    AreaAround area;
    bool expectPlus;
};
void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class RandomPoint : public testing::TestWithParam<FlipCase> {};

TEST_P(RandomPoint, FlipsOnceWhenNeededAndGoesOutsideWhenBothSidesAreOut) {
    testing_support::TestWorld w;
    auto& bot = w.Create("Bot");
    const glm::vec3 p(3, 0, -2);
    bot.placement().SetPosition(p);
    auto& move = bot.AddComponent<BotMoveState>();
    move.ShortMoveRadius = 5.0f;

    // Seeding and drawing here predicts the offset v that the bot will draw later, so the area can
    // be placed around a known candidate.
    engine::random::Seed(7);
    const glm::vec3 v = engine::random::InsideUnitSphere() * move.ShortMoveRadius;
    // The area is a cube of side 0.4, reaching at most about 0.35 from its centre. The two
    // candidates lie 2|v| apart, so with |v| above 0.5 they are more than 1 apart and the cube
    // around one cannot hold the other.
    ASSERT_GT(glm::length(v), 0.5f) << "pick another seed: the two sides must be apart";
    // The default centre is far beyond the 5 units that a step from (3, 0, -2) can cover, so for
    // Elsewhere both candidates fall outside.
    glm::vec3 center(100, 0, 100);
    if (GetParam().area == AreaAround::PlusSide) center = p + v;
    if (GetParam().area == AreaAround::MinusSide) center = p - v;
    auto& areaObject = w.Create("Area");
    areaObject.placement().SetPosition(center);
    auto& area = areaObject.AddComponent<engine::BoxCollider>();
    area.size = glm::vec3(0.4f);
    move.areaCollider = engine::HandleTo(area);

    // The draw above advanced the generator, so it is seeded again to make the bot draw the same
    // v. This holds as long as the offset is the first random value GetRandomDirection takes.
    engine::random::Seed(7);
    // Despite its name, the result is a world position, the bot's position plus or minus v, and
    // not a unit direction.
    const glm::vec3 got = move.GetRandomDirection();
    const glm::vec3 expected = GetParam().expectPlus ? p + v : p - v;
    EXPECT_LE(glm::distance(got, expected), 1e-5f);
}

// The first and last cases both expect p + v for different reasons: in the first it lies in the
// area, in the last both sides have failed and the step falls back to the plus side without a
// further draw.
INSTANTIATE_TEST_SUITE_P(Flips, RandomPoint,
                         testing::Values(FlipCase{"PlusSideInTheArea", AreaAround::PlusSide, true},
                                         FlipCase{"OnlyMinusSideInTheArea", AreaAround::MinusSide, false},
                                         FlipCase{"NeitherSideInTheArea", AreaAround::Elsewhere, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
