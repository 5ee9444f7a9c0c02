// The synthesiser: every shipped sound measured with sox, and the checks of designer data.

#include "engine/audio/synth.h"
#include "engine/audio/cue.h"
#include "engine/audio/sound_design.h"
#include "engine/audio/wav_file.h"
#include "engine/data/asset_database.h"
#include "scratch_dir.h"
#include "sox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using engine::audio::SoundDesign;
namespace fs = std::filesystem;

// The lambda fills the registry on the first call, and every database made in these tests then
// shares that one object. Being static, it outlives each AssetDatabase that is given a reference
// to it.
engine::data::Registry& AudioRegistry() {
    static engine::data::Registry r = [] {
        engine::data::Registry reg;
        engine::audio::RegisterCueTypes(reg);
        return reg;
    }();
    return r;
}

// Takes each file in the sounds folder through loading, synthesis and WAV writing before measuring
// it, so a failure may come from any of the three.
TEST(ShippedSounds, RenderToTheirDesignedLengthPeakAndPitch) {
    // Without sox, Measure would parse the shell's error text as a length of 0 and leave its other
    // fields at their defaults, so the test stops here with a clear reason instead.
    ASSERT_TRUE(audio_testing::SoxInstalled()) << "sox is missing: scripts/deps.sh installs it";
    engine::data::AssetDatabase db(GA_ASSETS_DIR, AudioRegistry());
    const fs::path dir = testing_support::ScratchDir("sounds");
    fs::create_directories(dir);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(GA_ASSETS_DIR) / "sounds")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        auto design = db.Load<SoundDesign>("sounds/" + name);
        ASSERT_TRUE(design) << design.error().message;
        const SoundDesign& d = *design.value();
        const fs::path wav = dir / (entry.path().stem().string() + ".wav");
        ASSERT_TRUE(engine::audio::WriteWav(wav, engine::audio::Synthesise(d)));
        const auto m = audio_testing::Measure(wav);
        EXPECT_NEAR(m.seconds, d.length(), 0.005);
        // -1 dB is about 0.89 of full scale, the same ceiling that the volume check in
        // BadFieldsAreNamed reports.
        EXPECT_LE(m.peakDb, -1.0);
        EXPECT_GT(m.minLevel, -1.0);  // no sample at full scale
        EXPECT_LT(m.maxLevel, 1.0);
        // Noise has no single pitch, so its strongest frequency says nothing about the design.
        if (d.wave != engine::audio::Wave::Noise) {
            // Within the band the pitch runs through, give or take a semitone and one bin of
            // sox's spectrum (about 12 Hz).
            const auto band = engine::audio::DesignedBand(d);
            // A steady 440 Hz sound, whose band is 440 to 440, may measure from about 403 Hz (440
            // / 1.06 - 12) to about 478 Hz (440 * 1.06 + 12).
            EXPECT_GE(m.dominantHz, band.low / 1.06 - 12.0) << "band " << band.low << " to " << band.high;
            EXPECT_LE(m.dominantHz, band.high * 1.06 + 12.0) << "band " << band.low << " to " << band.high;
        }
        ++count;
    }
    // An empty folder would pass the loop without checking anything; this count catches that.
    EXPECT_GE(count, 15);  // every event of the game has its sound
    // A failed ASSERT returns before this line, which leaves the rendered files in place to listen
    // to.
    fs::remove_all(dir);
}

// Slide, both filters and an attack are all on, so the peak must come out at the volume even
// though the filters change the level of the raw wave.
TEST(Synthesiser, IsDeterministicAndPeaksAtTheDesignedVolume) {
    for (auto wave : {engine::audio::Wave::Square, engine::audio::Wave::Saw, engine::audio::Wave::Sine,
                      engine::audio::Wave::Noise}) {
        SoundDesign d;
        d.wave = wave;
        d.frequency = 300.0f;
        d.slide = 1.0f;
        d.lowPass = 4000.0f;
        d.highPass = 100.0f;
        d.volume = 0.6f;
        d.attack = 0.01f;
        // The two runs must match sample for sample. For Noise this means the random sequence has
        // to restart the same way on each call.
        const auto a = engine::audio::Synthesise(d), b = engine::audio::Synthesise(d);
        ASSERT_EQ(a.size(), static_cast<std::size_t>(engine::audio::DesignedFrames(d)));
        EXPECT_EQ(a, b);
        float peak = 0.0f;
        for (float s : a) peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, 0.6f, 1e-5f);
        EXPECT_EQ(a.front(), 0.0f);  // the attack starts from silence
    }
    SoundDesign silent;
    silent.volume = 0.0f;
    // ASSERT rather than EXPECT stops at the first wrong sample instead of reporting thousands.
    for (float s : engine::audio::Synthesise(silent)) ASSERT_EQ(s, 0.0f);
}

// One effect is on at a time, and the earlier one is switched off before the next, so each pitch
// can be worked out by hand from 400 Hz.
TEST(Synthesiser, PitchFollowsArpeggioSlideAndVibrato) {
    SoundDesign d;
    d.frequency = 400.0f;
    // From 0.1 s on the pitch is multiplied by 1.5: still 400 at 0.05 s, and 400 * 1.5 = 600 at
    // 0.15 s.
    d.arpeggio = {{0.1f, 1.5f}};
    EXPECT_FLOAT_EQ(engine::audio::PitchAt(d, 0.05f), 400.0f);
    EXPECT_FLOAT_EQ(engine::audio::PitchAt(d, 0.15f), 600.0f);
    d.arpeggio.clear();
    d.slide = -1.0f;  // an octave down per second
    EXPECT_NEAR(engine::audio::PitchAt(d, 1.0f), 200.0f, 0.01f);
    d.slide = 0.0f;
    // The depth is in semitones: after a quarter of a 1 Hz cycle the sine is at 1, giving 400 *
    // 2^(12/12) = 800.
    d.vibratoDepth = 12.0f;
    d.vibratoSpeed = 1.0f;  // a quarter cycle in: a full octave up
    EXPECT_NEAR(engine::audio::PitchAt(d, 0.25f), 800.0f, 0.01f);
}

// Bad designer data: one error line naming the file, the field and what was expected.
TEST(SoundData, BadFieldsAreNamed) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* expected;
    };
    // Some cases break a rule between fields rather than a single range: attack, sustain and decay
    // of 4 are each allowed but add up to 12 s, and the second arpeggio step at 0.05 comes before
    // the first at 0.1, so the error names index 1.
    const Case cases[] = {
        {R"("wave": "Triangle")", "/wave", "one of"},
        {R"("attack": -1)", "/attack", "a duration from 0 to 10 s, got -1"},
        {R"("sustain": 20)", "/sustain", "a duration from 0 to 10 s, got 20"},
        {R"("attack": 4, "sustain": 4, "decay": 4)", "/sustain", "at most 10 seconds"},
        {R"("sustain": 0, "decay": 0)", "/sustain", "above 0"},
        {R"("frequency": 5)", "/frequency", "20 to 12000 Hz"},
        {R"("frequency": 8000, "slide": 4)", "/slide", "keep the pitch"},
        {R"("duty": 1)", "/duty", "0.05 to 0.95"},
        {R"("volume": 1)", "/volume", "-1 dBFS"},
        {R"("arpeggio": [ { "at": 0.1, "ratio": 2 }, { "at": 0.05, "ratio": 3 } ])", "/arpeggio/1/at", "not before"},
        {R"("arpeggio": [ { "at": 0.1, "ratio": 40 } ])", "/arpeggio/0/ratio", "0.0625 to 16"},
        {R"("pitch": 3)", "/pitch", ""},
    };
    const fs::path dir = testing_support::ScratchDir("sound-data");
    fs::create_directories(dir / "sounds");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the database reads it. Each case overwrites the one before.
        std::ofstream(dir / "sounds" / "bad.json", std::ios::trunc) << R"({ "type": "Sound", )" << c.json << " }";
        // All cases use the same path, so a new database for each keeps an earlier result from
        // answering for this one.
        engine::data::AssetDatabase db(dir, AudioRegistry());
        auto loaded = db.Load<SoundDesign>("sounds/bad.json");
        ASSERT_FALSE(loaded);
        const std::string& message = loaded.error().message;
        EXPECT_NE(message.find("sounds/bad.json"), std::string::npos) << message;
        // The colon ends the pointer, so a longer path that merely begins with it does not match.
        EXPECT_NE(message.find(std::string(c.pointer) + ":"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    fs::remove_all(dir);
}

}  // namespace
