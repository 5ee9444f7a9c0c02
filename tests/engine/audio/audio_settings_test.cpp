// Sound and vibration settings in the preferences file: defaults, round trip, bad values.

#include "engine/audio/audio_settings.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace engine::audio;
namespace fs = std::filesystem;

TEST(AudioSettings, DefaultsRoundTripAndBadValuesReplaced) {
    const fs::path dir = testing_support::ScratchDir("audio-settings");
    // Clears what an earlier run may have left, so the first read finds no file and must fall back
    // on the defaults.
    fs::remove_all(dir);
    const fs::path file = dir / "preferences.json";
    {
        engine::Preferences p(file);
        const AudioSettings s = ReadAudioSettings(p);
        EXPECT_EQ(s.effectsVolume, 100);
        EXPECT_EQ(s.interfaceVolume, 100);
        EXPECT_FALSE(s.muted);
        EXPECT_TRUE(s.vibration);
        // The fields are effects volume, interface volume, muted and vibration. Each value differs
        // from its default, so a field that was not stored would show up in the next block.
        ASSERT_TRUE(StoreAudioSettings(p, {40, 70, true, false}));
    }
    {
        // A second Preferences object reads the file anew, so the values must really have reached
        // the disk.
        engine::Preferences p(file);
        const AudioSettings s = ReadAudioSettings(p);
        EXPECT_EQ(s.effectsVolume, 40);
        EXPECT_EQ(s.interfaceVolume, 70);
        EXPECT_TRUE(s.muted);
        EXPECT_FALSE(s.vibration);
    }
    // One bad value of each kind: above the range, below it, a number that is no yes or no, and
    // text.
    std::ofstream(file, std::ios::trunc)
        << R"({ "Level": 3, "EffectsVolume": 250, "InterfaceVolume": -1, "Muted": 2, "Vibration": "yes" })";
    // Opened before the file is read, so it also collects the warning the store gives for the text
    // value.
    engine::log::Capture capture;
    {
        engine::Preferences p(file);
        const AudioSettings s = ReadAudioSettings(p);
        EXPECT_EQ(s.effectsVolume, 100);
        EXPECT_EQ(s.interfaceVolume, 100);
        EXPECT_FALSE(s.muted);
        EXPECT_TRUE(s.vibration);
        EXPECT_EQ(p.GetInt("Level"), 3);  // the rest of the file is kept
    }
    const std::string expected = "warning: preferences file " + file.string() +
                                 ": /EffectsVolume: expected a volume from 0 to 100, got 250; using 100";
    EXPECT_TRUE(capture.contains(expected)) << testing::PrintToString(capture.lines());
    EXPECT_EQ(capture.lines().size(), 4u);  // one line per bad value (the text one from the store)
    {
        engine::Preferences p(file);  // the defaults were written back: no warning again
        engine::log::Capture again;
        (void)ReadAudioSettings(p);
        EXPECT_TRUE(again.lines().empty()) << testing::PrintToString(again.lines());
    }
    fs::remove_all(dir);
}

TEST(AudioSettings, ApplySetsBusLevelsAndMute) {
    Mixer m;
    // Volumes run from 0 to 100 here and become bus levels of 0.5 and 0.
    ApplyAudioSettings({50, 0, false, true}, m);
    std::vector<float> one(4800, 0.4f);
    (void)m.Play({one.data(), 4800}, Bus::Effects, 1.0f, -1.0f);
    (void)m.Play({one.data(), 4800}, Bus::Interface, 1.0f, -1.0f);
    // Two floats per frame, left then right, so 64 frames need 128.
    std::vector<float> out(2 * 64);
    m.Mix(out.data(), 64);
    // The left sample is 0.4 * 0.5 = 0.2 from the effects voice, and the interface voice adds 0.4
    // * 0 = 0. If that bus were not silenced, the sum would be larger.
    EXPECT_NEAR(out[0], 0.2f, 1e-5f);
    ApplyAudioSettings({50, 0, true, true}, m);
    EXPECT_TRUE(m.muted());
}

}  // namespace
