/*
 * Tests a store of integers kept in a JSON file, mostly by writing through one Preferences object
 * and reading the same path through a fresh one. The constructor reads the file and logs what it
 * cannot use, so a log capture has to exist before the object does. The odd cases put broken text,
 * special files or a second writer at the path and check that the store warns, carries on and can
 * write again.
 */
#include "engine/core/preferences.h"
#include "engine/core/log.h"
#include "scratch_dir.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
  protected:
    // The test's name goes into the path to keep tests apart, and leftovers of an earlier run are
    // removed. The folder "sub" is not made here, so the first write of a store has to create it.
    void SetUp() override {
        dir = testing_support::ScratchDir("prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = dir / "sub" / "preferences.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Puts exact bytes in place without going through Preferences. The temporary stream closes at
    // the end of its statement, so the text is on disk before the store opens it.
    void WriteRaw(const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    fs::path dir, file;
};

TEST_F(PreferencesTest, ValuesSurviveARestartAndDefaultToZero) {
    {
        engine::Preferences p(file);
        EXPECT_EQ(p.GetInt("Level"), 0);
        EXPECT_EQ(p.GetInt("Level", 7), 7);
        EXPECT_TRUE(p.SetInt("Level", 4));
        EXPECT_TRUE(p.SetInt("accepted", 1));
    }
    engine::Preferences again(file);
    EXPECT_EQ(again.GetInt("Level"), 4);
    EXPECT_EQ(again.GetInt("accepted"), 1);
}

TEST_F(PreferencesTest, ValuesItDoesNotReadAreKeptThroughWrites) {
    // Only Level is a whole number that fits 32 bits. The four others are a string, a fraction, 2
    // to the power 32 and an object, which gives the four warnings below.
    WriteRaw(R"({"Level": 3, "Name": "Ada", "Rate": 2.5, "Huge": 4294967296, "Nested": {"a": [1, true]}})");
    engine::log::Capture capture;
    engine::Preferences p(file);
    EXPECT_EQ(capture.lines().size(), 4u);  // each one it cannot read, once
    EXPECT_TRUE(p.HoldsOther("Name"));
    EXPECT_FALSE(p.HasKey("Name"));
    EXPECT_TRUE(p.SetInt("Level", 4));
    EXPECT_TRUE(p.SetInt("Rate", 1));  // a SetInt replaces what it could not read
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* kept : {R"("Name": "Ada")", R"("Huge": 4294967296)", R"("Rate": 1)", R"("Level": 4)", "true"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in " << text;
    engine::Preferences again(file);
    EXPECT_TRUE(again.HoldsOther("Nested"));
    EXPECT_FALSE(again.HoldsOther("Rate"));
}

TEST_F(PreferencesTest, AnUnreadableFileIsReportedOnceAndTreatedAsEmpty) {
    // A cut-off object, plain text, valid JSON whose top is a list, and bytes that are no text:
    // all four must end in the same single report.
    for (const char* text : {"{\"Level\": 3", "not json at all", "[1, 2]", "\x01\x02\xff"}) {
        WriteRaw(text);
        engine::log::Capture capture;
        engine::Preferences p(file);
        EXPECT_EQ(p.GetInt("Level"), 0) << text;
        ASSERT_EQ(capture.lines().size(), 1u) << text;
        EXPECT_NE(capture.lines()[0].find("cannot be read"), std::string::npos);
        // The next write replaces the broken file with a good one.
        EXPECT_TRUE(p.SetInt("Level", 2));
        EXPECT_EQ(engine::Preferences(file).GetInt("Level"), 2);
    }
}

TEST_F(PreferencesTest, AnInterruptedWriteLeavesTheLastGoodFile) {
    {
        engine::Preferences p(file);
        ASSERT_TRUE(p.SetInt("Level", 5));
    }
    // A crash mid-write leaves a torn temporary file next to the real one.
    std::ofstream(file.string() + ".tmp", std::ios::binary) << "{\"Lev";
    // The torn neighbour must neither be read as the stored state nor stop the next write.
    engine::Preferences after(file);
    EXPECT_EQ(after.GetInt("Level"), 5);
    EXPECT_TRUE(after.SetInt("Level", 6));
    EXPECT_EQ(engine::Preferences(file).GetInt("Level"), 6);
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheValueInMemoryAndReportsOnce) {
    fs::create_directories(dir);
    WriteRaw("{}");
    fs::path blocked = dir / "blocker";
    std::ofstream(blocked) << "a file where a folder should be";
    engine::log::Capture capture;
    // The path uses a regular file as a folder, so the write fails whatever rights the test runs
    // with.
    engine::Preferences p(blocked / "preferences.json");
    EXPECT_FALSE(p.SetInt("Level", 3));
    // The return value reports the second failure too, while the log stays at one line.
    EXPECT_FALSE(p.SetInt("Level", 4));
    EXPECT_EQ(p.GetInt("Level"), 4);
    EXPECT_EQ(capture.lines().size(), 1u);
}

// Stored state a start-up must survive: each is warned about once and read as "nothing stored",
// without blocking or reading without end.
struct OddFile {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* warning;  // a part of the one warning line
};
// Names the case in test output in place of a dump of the struct's bytes.
void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

class OddPreferencesFile : public PreferencesTest, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddPreferencesFile, IsWarnedOnceAndReadsAsEmpty) {
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    engine::log::Capture capture;
    // An ordinary open of a FIFO for reading waits for a writer, and /dev/zero has no end, so the
    // kind of file has to be known before any reading.
    engine::Preferences p(file);
    // A default of -7 tells "nothing stored" apart from a stored or truncated 0.
    EXPECT_EQ(p.GetInt("Level", -7), -7);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find(GetParam().warning), std::string::npos) << capture.lines()[0];
    EXPECT_TRUE(p.SetInt("Level", 1));  // replaced by a regular file
    EXPECT_EQ(engine::Preferences(file).GetInt("Level"), 1);
}

// The two numbers lie just outside what the store takes. Cut to 32 bits, 4294967296 would become 0
// and -2147483649 would become 2147483647, both plausible levels, so they must be refused and not
// converted.
INSTANTIATE_TEST_SUITE_P(
    Preferences, OddPreferencesFile,
    ::testing::Values(
        OddFile{"Fifo", [](const fs::path& f) { ::mkfifo(f.c_str(), 0644); }, "expected a regular file, got a FIFO"},
        OddFile{"LinkToADevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                "expected a regular file, got a character device"},
        OddFile{"LevelBeyond32Bits", [](const fs::path& f) { std::ofstream(f) << R"({"Level": 4294967296})"; },
                "/Level: expected a whole number from -2147483648 to 2147483647; ignored"},
        OddFile{"LevelBelow32Bits", [](const fs::path& f) { std::ofstream(f) << R"({"Level": -2147483649})"; },
                "/Level: expected a whole number from -2147483648 to 2147483647; ignored"}),
    testing_support::CaseName());

TEST_F(PreferencesTest, WritersAtTheSameTimeNeverTearTheFile) {
    fs::create_directories(file.parent_path());
    // Two stores share one path. The test asks only that a reader finds a whole file at each
    // moment, not whose values win.
    engine::Preferences a(file), b(file);
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) b.SetInt("b", i);
    });
    for (int i = 0; i < 200; ++i) {
        a.SetInt("a", i);
        engine::log::Capture capture;
        engine::Preferences read(file);
        EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
    }
    // The other writer must be finished before the count, or a temporary file still in use could
    // be counted.
    other.join();
    // Every temporary was renamed into place: none is left beside the file.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
