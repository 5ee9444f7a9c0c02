// Clips of a recorded match: the GIF read back with the GIF library has the frames and size asked
// for and shows a match that moves; the default stretch ends at the match's best catch; a stretch
// outside the recording is refused naming the option. Skipped where the machine has no GL driver.

#include "clip.h"
#include "engine/core/log.h"
#include "engine/render/headless_context.h"
#include "register_types.h"
#include "scratch_dir.h"
#include "simulated_match.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path Scratch(const std::string& name) { return testing_support::ScratchDir("clip-test-" + name); }

app::CommonOptions Shipped() {
    app::CommonOptions options;
    options.assetsDir = GA_ASSETS_DIR;
    return options;
}

class RecordedClip : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterAllTypes(engine::data::Registry::Global());
        engine::log::SetSilent(true);
        app::MatchSetup setup;
        setup.common = Shipped();
        setup.common.offline = true;
        app::SimulatedMatch match(setup, 1, 777, Scratch("device"));
        while (match.Step()) {
        }
        auto parsed = app::ParseReplay(match.replayBytes(), "clip.replay");
        ASSERT_TRUE(parsed) << parsed.error().message;
        replay_ = parsed.value();
        engine::log::SetSilent(false);
    }
    void SetUp() override {
        if (auto gl = engine::render::HeadlessContext::Create(); !gl) GTEST_SKIP() << gl.error().message;
    }
    static inline app::Replay replay_;
};

TEST_F(RecordedClip, TheGifHasTheFramesAndSizeAskedForAndMoves) {
    app::ClipOptions clip;
    clip.out = Scratch("clip").string() + ".gif";
    clip.from = 10.0f;
    clip.to = 12.0f;
    clip.width = 160;
    clip.fps = 10;
    clip.font = GA_TEST_FONT;
    auto made = app::MakeClip(Shipped(), replay_, clip);
    ASSERT_TRUE(made) << made.error().message;

    int error = 0;
    GifFileType* gif = DGifOpenFileName(clip.out.c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    EXPECT_EQ(gif->ImageCount, 20);
    EXPECT_EQ(gif->SWidth, 160);
    EXPECT_EQ(gif->SHeight, 284) << "the recorded 1080 x 1920 screen's proportions";
    // Frames after the first hold what changed: a match that moves never gives an empty change.
    int changed = 0;
    for (int i = 1; i < gif->ImageCount; ++i) {
        const GifImageDesc& d = gif->SavedImages[i].ImageDesc;
        changed += d.Width * d.Height > 1;
    }
    EXPECT_GT(changed, gif->ImageCount / 2);
    DGifCloseFile(gif, &error);
    fs::remove(clip.out);
}

TEST_F(RecordedClip, TheDefaultStretchIsTheSixSecondsBeforeTheBestCatch) {
    const auto best = replay_.BestCatch();
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->byPlayer) << "the scripted pilot catches";
    const auto range = app::ClipRangeFor(replay_, std::nullopt, std::nullopt);
    ASSERT_TRUE(range);
    EXPECT_DOUBLE_EQ(range.value().to, replay_.SecondsAt(best->frame));
    EXPECT_NEAR(range.value().to - range.value().from, 6.0, 1e-9);
}

TEST_F(RecordedClip, AStretchOutsideTheRecordingIsRefused) {
    const float end = static_cast<float>(replay_.seconds());
    struct Case {
        std::optional<float> from, to;
        const char* error;
    };
    for (const Case& c : {Case{end + 1.0f, std::nullopt, "--from: expected a time before the recording's end"},
                          Case{1.0f, end + 5.0f, "--to: expected a time up to the recording's end"},
                          Case{5.0f, 4.0f, "--to: expected a time after --from"}}) {
        const auto range = app::ClipRangeFor(replay_, c.from, c.to);
        ASSERT_FALSE(range);
        EXPECT_NE(range.error().message.find(c.error), std::string::npos) << range.error().message;
    }
}

}  // namespace
