/*
 * Checks four small engine services: turning enum values into text and back, routing log lines to
 * terminal, file and capture, raising events whose listeners unsubscribe, and drawing seeded
 * random numbers. The log tests change settings that stay in force after a test returns, so they
 * put them back at the end. The random test seeds before it draws, which makes its results
 * repeatable.
 */
#include "engine/core/enum_name.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <glm/geometric.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

struct Owner {
    enum class States { Default, LevelInitialization, GameState, EndGame };
};
// The gaps and the negative value rule out a name table indexed by value from zero: kA sits at -3.
enum Sparse { kA = -3, kB = 5, kC = 100 };

enum class Wide : std::uint8_t { Low = 0, High = 200, Top = 255 };
enum class Far : std::int32_t { Near = -3, Away = 1000 };

}  // namespace

template <>
struct engine::EnumNameRange<Far> {
    // Both ends count as inside the range: Near is found at -3 and Away at 1000.
    static constexpr long long min = -3, max = 1000;
};

namespace {

TEST(EnumName, EveryMemberIsNamedWhateverItsValue) {
    EXPECT_EQ(engine::EnumName(Wide::High), "High");  // a one-byte enum: every value scanned
    EXPECT_EQ(engine::EnumName(Wide::Top), "Top");
    EXPECT_EQ(engine::EnumMemberList<Wide>(), "Low, High, Top");
    EXPECT_EQ(engine::EnumName(Far::Away), "Away");  // a declared range
    EXPECT_EQ(engine::EnumFromName<Far>("Near"), Far::Near);
    // 1001 is one past the declared maximum and names no member, so the number itself comes back
    // as text.
    EXPECT_EQ(engine::EnumName(static_cast<Far>(1001)), "1001");
}

TEST(EnumName, NamesMembersAndNumbersTheRest) {
    EXPECT_EQ(engine::EnumName(Owner::States::GameState), "GameState");
    EXPECT_EQ(engine::EnumName(static_cast<Owner::States>(42)), "42");
    EXPECT_EQ(engine::EnumName(kA), "kA");
    EXPECT_EQ(engine::EnumName(kC), "kC");
    EXPECT_EQ(engine::EnumFromName<Owner::States>("EndGame"), Owner::States::EndGame);
    // Lookup is case-sensitive, and a miss is nullopt rather than a default member.
    EXPECT_EQ(engine::EnumFromName<Owner::States>("endgame"), std::nullopt);
    EXPECT_EQ(engine::EnumMemberList<Sparse>(), "kA, kB, kC");
}

TEST(Log, SilencedLinesReachOnlyACapture) {
    engine::log::SetSilent(true);
    EXPECT_FALSE(engine::log::InfoHeard());  // hot paths may skip composing their lines
    {
        // The capture is an audience of its own while it lives, so InfoHeard turns true although
        // the log is still silent.
        engine::log::Capture capture;
        EXPECT_TRUE(engine::log::InfoHeard());
        engine::log::Info("CURRENT STATE GameState");
        EXPECT_EQ(capture.lines(), (std::vector<std::string>{"CURRENT STATE GameState"}));
    }
    engine::log::SetSilent(false);
    EXPECT_TRUE(engine::log::InfoHeard());
}

// What reaches the terminal at each level, while the log file hears every line.
TEST(Log, TheTerminalHearsItsLevelAndUpAndTheFileEveryLine) {
    struct Case {
        engine::log::Level level;
        const char* terminal;
    };
    const Case cases[] = {
        {engine::log::Level::Info, "CURRENT STATE GameState\nwarning: slow disk\nerror: bad data\n"},
        {engine::log::Level::Warning, "warning: slow disk\nerror: bad data\n"},
        {engine::log::Level::Error, "error: bad data\n"},
        {engine::log::Level::Off, ""},
    };
    // The process id keeps two runs at the same time apart. The folder does not exist yet, so
    // OpenFile has to make it.
    const auto file = std::filesystem::temp_directory_path() / ("ga-log-test-" + std::to_string(::getpid())) / "a.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        ASSERT_TRUE(engine::log::OpenFile(file));
        engine::log::SetTerminalLevel(c.level);
        EXPECT_TRUE(engine::log::InfoHeard());  // the file hears them
        testing::internal::CaptureStderr();
        engine::log::Info("CURRENT STATE GameState");
        engine::log::Warn("slow disk");
        engine::log::Error("bad data");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.terminal);
        // Each line is on disk at once, after a time stamp; a new file starts empty.
        std::ifstream in(file);
        std::vector<std::string> lines;
        // Keeps what follows the "] " that ends the time stamp. Without a stamp, npos + 2 wraps
        // round to 1, so the line would lose its first character and fail the comparison.
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find("] ") + 2));
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"CURRENT STATE GameState", "warning: slow disk", "error: bad data"}));
        engine::log::CloseFile();
        // With the file closed only the terminal is left to hear Info lines, and it does so at
        // Level::Info alone.
        EXPECT_EQ(engine::log::InfoHeard(), c.level == engine::log::Level::Info);
    }
    engine::log::SetTerminalLevel(engine::log::Level::Info);
    // Here a.log is a regular file used as a folder, so opening must fail with false. This has to
    // come before the folder is removed.
    EXPECT_FALSE(engine::log::OpenFile(file.parent_path() / "a.log" / "under-a-file.log"));
    std::filesystem::remove_all(file.parent_path());
}

TEST(Event, ListenersRunInSubscriptionOrderAndMayUnsubscribeWhileRaised) {
    auto e = engine::Event<int>::WithNoOpListener();
    std::vector<std::string> calls;
    engine::SubscriptionId second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // The first raise must skip the second listener although that raise has already begun. The
        // second raise passes an id that is already gone, which must change nothing.
        e.Unsubscribe(second);
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    e.Subscribe([&](int) { calls.push_back("third"); });
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third", "first 2", "third"}));
    EXPECT_EQ(e.listenerCount(), 3u);  // the do-nothing one, first, third
}

TEST(Random, RangesHonourTheirBoundsAndTheSeedRepeats) {
    engine::random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::random::Range(2, 5);
        // The integer range leaves out its upper bound, so 5 is not drawn; the float range below
        // may return its upper bound.
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
        const float f = engine::random::Range(-1.5f, 1.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 1.5f);
        ASSERT_LE(glm::length(engine::random::InsideUnitSphere()), 1.0f + 1e-6f);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty range gives back its bound.
    EXPECT_EQ(engine::random::Range(3, 3), 3);
    engine::random::Seed(11);
    const int a = engine::random::Range(0, 1000000);
    engine::random::Seed(11);
    EXPECT_EQ(engine::random::Range(0, 1000000), a);
}

}  // namespace
