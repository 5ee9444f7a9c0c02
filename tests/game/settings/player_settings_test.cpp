// The player's settings in the preferences file: what a restart reads back, how a bad stored
// value is replaced (warned once, nothing else lost), and the rules of remapping a key.

#include "game/settings/player_settings.h"
#include "engine/core/log.h"
#include "game/settings/player_settings_store.h"

#include "case_name.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder and preferences file, named after the running test. For a
// parameterised test that name includes the case, so two cases never read each other's file.
class PlayerSettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing_support::ScratchDir(std::string("player-settings-") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown leaves its file behind, and this test would read it as
        // stored settings.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "preferences.json";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a Preferences opens it.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    fs::path dir, file;
};

TEST_F(PlayerSettingsFile, EverySettingSurvivesARestartBesideTheLevel) {
    // Neither key is a player setting. They are here to show that storing the settings adds to the
    // file and does not replace it.
    Write(R"({"Level": 7, "accepted": 1})");
    PlayerSettings chosen;
    chosen.audio = {.effectsVolume = 30, .interfaceVolume = 60, .muted = true, .vibration = false};
    chosen.colourBlindSides = true;
    chosen.textSize = 150;
    chosen.reducedMotion = true;
    // No action uses 82 by default, so the result is Bound. A key already in use would give
    // Swapped and change a second action too.
    ASSERT_EQ(BindKey(chosen.keys, KeyAction::Up, 82), BindOutcome::Bound);  // the up arrow
    {
        // The block ends the life of this Preferences and its store before the file is opened
        // again, so the values checked below must have come through the file.
        engine::Preferences p(file);
        PlayerSettingsStore store(p);
        EXPECT_EQ(store.current().textSize, 100);  // nothing stored yet: the defaults
        ASSERT_TRUE(store.Set(chosen));
    }
    // Starts before the file is reopened, so a warning from opening it or from reading a setting
    // would be caught.
    engine::log::Capture capture;
    engine::Preferences again(file);
    const PlayerSettings read = ReadPlayerSettings(again);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(read.audio.effectsVolume, 30);
    EXPECT_EQ(read.audio.interfaceVolume, 60);
    EXPECT_TRUE(read.audio.muted);
    EXPECT_FALSE(read.audio.vibration);
    EXPECT_TRUE(read.colourBlindSides);
    EXPECT_EQ(read.textSize, 150);
    EXPECT_TRUE(read.reducedMotion);
    EXPECT_EQ(read.keys, chosen.keys);
    EXPECT_EQ(again.GetInt("Level"), 7);
    EXPECT_EQ(again.GetInt("accepted"), 1);
    // The text written at the start had no version, so it was added along the way.
    EXPECT_EQ(again.GetInt(kSettingsVersionKey), kPlayerSettingsVersion);
}

// One stored file with a single bad setting. The warning is matched as a part of the logged line,
// so a row can leave out the file's path and any ending it does not care about.
struct BadValue {
    const char* name;
    const char* stored;   // the file's text
    const char* warning;  // part of the one warning
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }

class BadStoredSetting : public PlayerSettingsFile, public ::testing::WithParamInterface<BadValue> {};

// The warnings about settings (the file's "Nick", which no setting reads, is kept and warned about by
// the store itself).
std::vector<std::string> SettingWarnings(const engine::log::Capture& capture) {
    std::vector<std::string> out;
    // Keeps a line unless it mentions "/Nick": one about "/TextSize" stays and counts towards the
    // single warning expected.
    for (const std::string& line : capture.lines())
        if (line.find("/Nick") == std::string::npos) out.push_back(line);
    return out;
}

// Reads the same file twice. The first pass must warn and fall back to the default, and the second
// must find the file already repaired.
TEST_P(BadStoredSetting, IsWarnedOnceAndReplacedByItsDefaultKeepingTheRest) {
    Write(GetParam().stored);
    const PlayerSettings defaults;
    {
        engine::log::Capture capture;
        engine::Preferences p(file);
        const PlayerSettings read = ReadPlayerSettings(p);
        const std::vector<std::string> warnings = SettingWarnings(capture);
        // Stops the test here on a wrong count, since the lines below index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(GetParam().warning), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos);
        EXPECT_EQ(read.textSize, defaults.textSize);
        // All bindings must be the defaults, not just the bad one. With KeyUp stored as 22, Down
        // still holds its default 22; the clash is reported on KeyDown and the whole set falls
        // back.
        EXPECT_EQ(read.keys, defaults.keys);
        EXPECT_EQ(read.colourBlindSides, defaults.colourBlindSides);
        EXPECT_EQ(read.reducedMotion, true);  // the good value beside the bad one stays
    }
    // Once: the default took the bad value's place in the file, and nothing else went.
    engine::log::Capture capture;
    engine::Preferences p(file);
    (void)ReadPlayerSettings(p);
    // The message is evaluated only when the expectation fails, and then the list has a first
    // element to index.
    EXPECT_TRUE(SettingWarnings(capture).empty()) << SettingWarnings(capture)[0];
    EXPECT_EQ(p.GetInt("Level"), 4);
    EXPECT_TRUE(p.HoldsOther("Nick"));
}

// Every row also stores Level 4, Nick and ReducedMotion 1, which the test looks for afterwards, so
// a new row needs them too. The bad values cover a number out of range, a wrong type, a reserved
// key, a clash between two keys and an unknown version.
INSTANTIATE_TEST_SUITE_P(
    PlayerSettings, BadStoredSetting,
    ::testing::Values(
        BadValue{"TextSizeOutOfRange", R"({"Level": 4, "Nick": "x", "ReducedMotion": 1, "TextSize": 300})",
                 "/TextSize: expected 100, 125 or 150 (percent), got 300; using 100"},
        BadValue{"TextSizeBetweenSteps", R"({"Level": 4, "Nick": "x", "ReducedMotion": 1, "TextSize": 110})",
                 "/TextSize: expected 100, 125 or 150 (percent), got 110; using 100"},
        BadValue{"FlagNotABoolean", R"({"Level": 4, "Nick": "x", "ReducedMotion": 1, "ColourBlindSides": 2})",
                 "/ColourBlindSides: expected 0 or 1, got 2; using 0"},
        BadValue{"FlagAsText", R"({"Level": 4, "Nick": "x", "ReducedMotion": 1, "ColourBlindSides": "yes"})",
                 "/ColourBlindSides: expected a whole number"},
        BadValue{"KeyOutsideTheKeyboard", R"({"Level": 4, "Nick": "x", "ReducedMotion": 1, "KeyUp": 9000})",
                 "/KeyUp: expected a key code from 4 to 231, got 9000"},
        BadValue{"ReservedKey", R"({"Level": 4, "Nick": "x", "ReducedMotion": 1, "KeyPause": 41})",
                 "/KeyPause: expected a key other than Escape and F11"},
        BadValue{"KeyBoundTwice", R"({"Level": 4, "Nick": "x", "ReducedMotion": 1, "KeyUp": 22})",
                 "/KeyDown: expected a key no other action uses, got 22 (also KeyUp); using the default keys"},
        BadValue{"UnknownVersion", R"({"Level": 4, "Nick": "x", "ReducedMotion": 1, "SettingsVersion": 9})",
                 "/SettingsVersion: expected settings version 1, got 9"}),
    testing_support::CaseName());

// Binding a key that another action holds gives that action the key being replaced, so no two
// actions share one. A refused key leaves the bindings untouched.
TEST(KeyRemapping, AKeyInUseIsSwappedAndReservedKeysAreRefused) {
    struct Case {
        KeyAction action;
        int code;
        BindOutcome outcome;
        KeyBindings after;
    };
    const KeyBindings d;  // W S A D P
    // The codes in each result stand in the order Up, Down, Left, Right, Pause. In the second row
    // Up takes S from Down and Down gets Up's old W, so W S A D P becomes S W A D P. The codes 0
    // and 300 lie outside the accepted 4 to 231 and are refused as Reserved.
    const Case cases[] = {
        {KeyAction::Up, 82, BindOutcome::Bound, {{82, keycode::kS, keycode::kA, keycode::kD, keycode::kP}}},
        {KeyAction::Up,
         keycode::kS,
         BindOutcome::Swapped,
         {{keycode::kS, keycode::kW, keycode::kA, keycode::kD, keycode::kP}}},
        {KeyAction::Pause,
         keycode::kA,
         BindOutcome::Swapped,
         {{keycode::kW, keycode::kS, keycode::kP, keycode::kD, keycode::kA}}},
        {KeyAction::Left, keycode::kA, BindOutcome::Bound, d},  // its own key again
        {KeyAction::Left, keycode::kEscape, BindOutcome::Reserved, d},
        {KeyAction::Right, keycode::kF11, BindOutcome::Reserved, d},
        {KeyAction::Down, 0, BindOutcome::Reserved, d},
        {KeyAction::Down, 300, BindOutcome::Reserved, d},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh default bindings, so no row depends on the one before it.
        KeyBindings keys;
        EXPECT_EQ(BindKey(keys, c.action, c.code), c.outcome) << ActionName(c.action) << " " << c.code;
        EXPECT_EQ(keys, c.after) << ActionName(c.action) << " " << c.code;
    }
}

}  // namespace
