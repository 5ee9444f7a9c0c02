// tune's search on levels whose difficulty is known (a synthetic win-rate curve, with common
// random numbers as the real matches have), and its edit of a level file.

#include "level_file_edit.h"
#include "tune_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Match k's draw in [0, 1): the same at every difficulty, as a match's seed is.
double Draw(int k) {
    std::uint64_t z = 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(k + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
}

// A level won with probability 0.95 at difficulty 0 down to 0.35 at 1.
double Rate(float d) { return 0.95 - 0.6 * d; }
int Play(float d, int first, int count) {
    int wins = 0;
    for (int k = first; k < first + count; ++k) wins += Draw(k) < Rate(d);
    return wins;
}

app::TuneResult TuneFor(double target) {
    app::TuneSettings s;
    s.target = target;
    s.tolerance = 0.05;
    return app::TuneLevel(Play, s);
}

TEST(TuneSearch, ConvergesWithinTheToleranceAndTheValueFoundFollowsTheTarget) {
    float previous = -1.0f;
    for (double target : {0.9, 0.8, 0.7, 0.6, 0.5, 0.4}) {
        const app::TuneResult r = TuneFor(target);
        SCOPED_TRACE(target);
        ASSERT_EQ(r.outcome, app::TuneOutcome::Reached);
        EXPECT_LE(std::abs(r.best.rate() - target), 0.05);
        EXPECT_NEAR(Rate(r.best.difficulty), target, 0.1) << "the difficulty found, on the true curve";
        EXPECT_GT(r.best.difficulty, previous) << "a lower target needs a harder level";
        previous = r.best.difficulty;
        EXPECT_LE(r.tries.size(), 8u);
        int played = 0;
        for (const auto& t : r.tries) played += t.matches;
        EXPECT_EQ(r.matches, played);
    }
    // Common random numbers: the same search twice is the same search.
    EXPECT_EQ(TuneFor(0.7).best.difficulty, TuneFor(0.7).best.difficulty);
}

TEST(TuneSearch, ATargetBeyondTheRangeIsUnreachableWithTheNearestRate) {
    const app::TuneResult hard = TuneFor(0.1);  // the hardest level is still won about 35%
    EXPECT_EQ(hard.outcome, app::TuneOutcome::Unreachable);
    EXPECT_FLOAT_EQ(hard.best.difficulty, 1.0f);
    EXPECT_NEAR(hard.best.rate(), 0.35, 0.1);

    app::TuneSettings s;
    s.target = 0.999;
    s.tolerance = 0.01;
    const app::TuneResult easy = app::TuneLevel([](float, int, int count) { return count * 9 / 10; }, s);
    EXPECT_EQ(easy.outcome, app::TuneOutcome::Unreachable) << "a level won 90% even at its easiest";
    EXPECT_FLOAT_EQ(easy.best.difficulty, 0.0f);
}

TEST(TuneSearch, ATryStopsAsSoonAsItsErrorDecidesIt) {
    app::TuneSettings s;
    s.target = 0.5;
    s.tolerance = 0.1;
    // Won every match: clearly off after one round.
    EXPECT_EQ(app::Measure([](float, int, int count) { return count; }, 0.5f, s).matches, s.roundMatches);
    // Won half: within once the error is below half the tolerance (100 matches).
    const app::TuneTry half = app::Measure(
        [](float, int first, int count) {
            int wins = 0;
            for (int k = first; k < first + count; ++k) wins += k % 2;
            return wins;
        },
        0.5f, s);
    EXPECT_LE(half.error(), 0.05);
    EXPECT_LT(half.matches, s.maxMatches);
}

TEST(TuneSearch, EveryDifficultyTriedIsTheValueItsLevelFileWillHold) {
    // A level file keeps three decimals; the loader reads them as a double narrowed to a float.
    // A try at a value with more digits would measure matches the written file never plays.
    std::vector<float> tried;
    app::TuneSettings s;
    s.target = 0.62;
    s.tolerance = 0.02;
    s.start = 0.123456f;
    app::TuneLevel(
        [&](float d, int first, int count) {
            tried.push_back(d);
            return Play(d, first, count);
        },
        s);
    ASSERT_GT(tried.size(), 2u) << "the search should narrow a bracket";
    for (float d : tried) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(d));
        EXPECT_EQ(static_cast<float>(std::strtod(text, nullptr)), d) << text;
    }
}

struct EditCase {
    const char* name;
    const char* text;
    const char* edited;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
class LevelFileEdit : public testing::TestWithParam<EditCase> {};

TEST_P(LevelFileEdit, ChangesOnlyTheDifficulty) {
    const auto r = app::WithDifficulty(GetParam().text, 0.4125f);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value(), GetParam().edited);
}

INSTANTIATE_TEST_SUITE_P(
    Tune, LevelFileEdit,
    testing::Values(EditCase{"Replaced",
                             "// hard\n{ \"type\": \"LevelData\", \"Difficulty\": 0.2, \"LevelTimer\": 40 }",
                             "// hard\n{ \"type\": \"LevelData\", \"Difficulty\": 0.412, \"LevelTimer\": 40 }"},
                    EditCase{"AddedAfterTheType", "{\n  \"type\": \"LevelData\",\n  \"LevelTimer\": 40\n}",
                             "{\n  \"type\": \"LevelData\",\n  \"Difficulty\": 0.412,\n  \"LevelTimer\": 40\n}"},
                    EditCase{"TypeLast", "{ \"LevelTimer\": 40, \"type\": \"LevelData\" }",
                             "{ \"LevelTimer\": 40, \"Difficulty\": 0.412, \"type\": \"LevelData\" }"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tune, ALevelFileWithoutItsTypeIsNotGuessedAt) {
    EXPECT_FALSE(app::WithDifficulty("{ \"LevelTimer\": 40 }", 0.5f).ok());
}

}  // namespace
