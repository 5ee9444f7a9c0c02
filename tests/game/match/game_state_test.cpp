// The countdown and the level timer on the virtual clock: the label texts at each second, the
// release of the characters four seconds after entry, and the end of the match.

#include "match_world.h"

#include <cmath>

namespace {

using match_testing::MatchWorld;

struct Shown {
    double at;  // seconds after entering the play state
    std::string text;
};

struct TimerCase {
    const char* name;
    int seconds;
};

class LevelTimer : public MatchWorld, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(LevelTimer, CountsDownThenReleasesThenEndsTheMatch) {
    const int length = GetParam().seconds;
    store->SetInt("Level", 1);  // no tutorial: play starts during the game root's start-up
    level->LevelTimer = length;
    Build();
    const double entry = w.world.clock().time;
    w.Step(1, 0.01f);
    ASSERT_TRUE(InState(GameRoot::States::GameState));

    std::vector<Shown> countdownTexts{{0.0, countdown->text()}};
    std::vector<Shown> timerTexts{{0.0, timer->text()}};
    double released = -1.0, ended = -1.0, labelOff = -1.0;
    while (ended < 0 && w.world.clock().time - entry < length + 10.0) {
        w.Step(1, 0.01f);
        const double at = std::round((w.world.clock().time - entry) * 100.0) / 100.0;
        if (countdown->text() != countdownTexts.back().text) countdownTexts.push_back({at, countdown->text()});
        if (timer->text() != timerTexts.back().text) timerTexts.push_back({at, timer->text()});
        if (released < 0 && root->GameCanStarted) released = at;
        if (labelOff < 0 && !countdown->object().activeSelf()) labelOff = at;
        if (InState(GameRoot::States::EndGame)) ended = at;
    }

    // 3, 2, 1 and "Fight!" a second each (the first step runs inside the entry).
    const std::vector<std::string> countdown = {"3", "2", "1", "Fight!"};
    ASSERT_EQ(countdownTexts.size(), countdown.size());
    for (std::size_t i = 0; i < countdown.size(); ++i) {
        EXPECT_EQ(countdownTexts[i].text, countdown[i]);
        EXPECT_NEAR(countdownTexts[i].at, static_cast<double>(i), 0.011) << countdown[i];
    }
    EXPECT_NEAR(released, 4.0, 0.011);
    EXPECT_NEAR(labelOff, released, 1e-9);
    // The full time through the countdown, then one second less each second down to 00:00.
    ASSERT_EQ(timerTexts.size(), static_cast<std::size_t>(length + 1));
    EXPECT_EQ(timerTexts.front().text, GameState::FormatLevelTime(length));
    for (int k = 1; k <= length; ++k) {
        EXPECT_EQ(timerTexts[k].text, GameState::FormatLevelTime(length - k));
        EXPECT_NEAR(timerTexts[k].at, 3.0 + k, 0.011) << timerTexts[k].text;
    }
    EXPECT_EQ(timerTexts.back().text, "00:00");
    EXPECT_NEAR(ended, 4.0 + length, 0.011) << "one second after 00:00";
}

INSTANTIATE_TEST_SUITE_P(Lengths, LevelTimer, ::testing::Values(TimerCase{"Minute", 60}, TimerCase{"FiveSeconds", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTimeText, IsMinutesAndSecondsWithoutHours) {
    const std::vector<std::pair<int, const char*>> cases = {{0, "00:00"},    {5, "00:05"},   {59, "00:59"},
                                                            {60, "01:00"},   {75, "01:15"},  {3599, "59:59"},
                                                            {3600, "00:00"}, {3675, "01:15"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(GameState::FormatLevelTime(seconds), text) << seconds;
}

TEST_F(MatchWorld, NoCharacterIsReleasedBeforeTheCountdownEnds) {
    store->SetInt("Level", 1);
    Build();
    w.Step();
    w.StepSeconds(3.9);
    EXPECT_FALSE(root->GameCanStarted);
    w.StepSeconds(0.2);
    EXPECT_TRUE(root->GameCanStarted);
}

}  // namespace
