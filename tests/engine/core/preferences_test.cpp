#include "engine/core/preferences.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ga-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = dir / "sub" / "preferences.json";
    }
    void TearDown() override { fs::remove_all(dir); }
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

TEST_F(PreferencesTest, AnUnreadableFileIsReportedOnceAndTreatedAsEmpty) {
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
    engine::Preferences p(blocked / "preferences.json");
    EXPECT_FALSE(p.SetInt("Level", 3));
    EXPECT_FALSE(p.SetInt("Level", 4));
    EXPECT_EQ(p.GetInt("Level"), 4);
    EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace
