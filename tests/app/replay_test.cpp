// Replays on the shipped game: a simulated match recorded and played again agrees at every
// checkpoint (twice, and whether it was recorded in one thread or four: the suite's name ends in
// InThreads), a replay whose input was changed is caught at the frame where it stops agreeing,
// and files that are not replays, are damaged, or fit other data are refused plainly.

#include "data_hash.h"
#include "engine/core/log.h"
#include "register_types.h"
#include "replay_format.h"
#include "replay_run.h"
#include "scratch_dir.h"
#include "simulated_match.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Records simulated matches to replay files, parses their bytes and plays them again, then looks
// at the mismatch and the number of checkpoints that agreed. The RecordedMatch tests share the
// bytes of one recording made at suite set-up, and each works on its own copy or parsed replay, so
// damage done by one doesn't reach the next. The two tests outside that fixture record their own
// matches. Types are registered before a match is played, and the log is silenced meanwhile.
fs::path Scratch(const std::string& name) { return testing_support::ScratchDir("replay-test-" + name); }

// An empty path leaves saveReplays unset in effect, which the failed-match test uses to show that
// its file comes from failedReplays instead.
app::MatchSetup RecordingTo(const fs::path& dir) {
    app::MatchSetup setup;
    setup.common.assetsDir = GA_ASSETS_DIR;
    setup.common.offline = true;
    setup.saveReplays = dir;
    return setup;
}

// Binary mode keeps the bytes free of newline translation. A file that can't be opened gives an
// empty vector, which the parser then refuses.
std::vector<std::uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

app::Replay Parse(const std::vector<std::uint8_t>& bytes) {
    auto replay = app::ParseReplay(bytes, "match.replay");
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value;
    // after a failure the caller goes on with an empty replay.
    EXPECT_TRUE(replay) << (replay ? "" : replay.error().message);
    return replay ? replay.value() : app::Replay{};
}

struct Outcome {
    std::optional<std::string> mismatch;
    std::uint32_t checkpoints = 0;
    std::uint32_t frames = 0;
};

Outcome PlayAgain(const app::Replay& replay) {
    app::CommonOptions options;
    options.assetsDir = GA_ASSETS_DIR;
    auto run = app::ReplayRun::Open(options, replay, Scratch("device"));
    EXPECT_TRUE(run) << (run ? "" : run.error().message);
    // The failure is already noted above. The empty outcome has no mismatch, so a caller can't
    // tell from that field alone that nothing was played.
    if (!run) return {};
    while (run.value()->Step()) {
    }
    return {run.value()->mismatch(), run.value()->checkpointsMatched(), run.value()->frame()};
}

// One recorded match of level 2 for the whole suite (a match costs a fraction of a second).
class RecordedMatch : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterAllTypes(engine::data::Registry::Global());
        engine::log::SetSilent(true);
        const auto dir = Scratch("recorded");
        const app::MatchResult r = app::PlayMatch(RecordingTo(dir), 2, 4242, Scratch("play"));
        // A failed ASSERT leaves this function at once, so bytes_ would stay empty for the tests
        // that follow.
        ASSERT_TRUE(r.failure.empty()) << r.failure;
        ASSERT_FALSE(r.replayFile.empty());
        // The bytes are read before the directory is removed; from here on the tests need no file.
        bytes_ = Bytes(r.replayFile);
        fs::remove_all(dir);
    }
    static void TearDownTestSuite() { engine::log::SetSilent(false); }
    static inline std::vector<std::uint8_t> bytes_;
};

TEST_F(RecordedMatch, PlaysAgainWithEveryCheckpointMatchingTwice) {
    const app::Replay replay = Parse(bytes_);
    ASSERT_TRUE(replay.end);
    EXPECT_TRUE(replay.end->finished);
    EXPECT_EQ(replay.header.level, 2);
    EXPECT_EQ(replay.header.seed, 4242u);
    // A checkpoint for every second of the match and one at its end.
    EXPECT_GE(replay.checkpoints.size(), static_cast<std::size_t>(replay.seconds()));
    EXPECT_FALSE(replay.catches.empty()) << "the scripted pilot and the bots catch one another";
    // The second run happens in the same process, so state left behind by the first would show up
    // as a mismatch.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const Outcome o = PlayAgain(replay);
        EXPECT_EQ(o.mismatch, std::nullopt);
        // No mismatch alone could also mean that nothing was compared, so the count has to equal
        // the recorded one.
        EXPECT_EQ(o.checkpoints, replay.checkpoints.size());
        EXPECT_EQ(o.frames, replay.frames.size());
    }
}

TEST_F(RecordedMatch, ChangedInputIsCaughtWhereItStopsAgreeing) {
    app::Replay replay = Parse(bytes_);
    // Every finger event from the middle of the match on is lost: the player stands still.
    const std::size_t from = replay.frames.size() / 2;
    // The frames themselves stay, so the replay keeps its length and only the input is gone: of
    // 2000 frames, 1000 to 1999 lose theirs.
    for (std::size_t i = from; i < replay.frames.size(); ++i) replay.frames[i].pointerCount = 0;
    const Outcome o = PlayAgain(replay);
    ASSERT_TRUE(o.mismatch);
    // The first half is untouched, so the disagreement has to come after it, and the run has to
    // stop there rather than play to the end.
    EXPECT_GT(o.frames, from);
    EXPECT_LT(o.frames, replay.frames.size());
    // The " (" after the number keeps a shorter number from matching: "frame 126 (" isn't found in
    // "frame 1260 (".
    EXPECT_NE(o.mismatch->find("frame " + std::to_string(o.frames) + " ("), std::string::npos) << *o.mismatch;
}

TEST_F(RecordedMatch, FilesThatAreNotThisGamesReplaysAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> change;
        const char* error;
    };
    // XOR with a non-zero value changes the middle byte whatever it held, so that row can't leave
    // the file intact by chance.
    const std::vector<Case> cases = {
        {"a text file",
         [](auto& b) {
             b.assign({'h', 'e', 'l', 'l', 'o', '\n'});
         },
         "not a replay file"},
        {"an empty file", [](auto& b) { b.clear(); }, "not a replay file"},
        {"another format version", [](auto& b) { b[8] = 9; }, "format version 9; this game reads version 1"},
        {"a byte changed in the middle", [](auto& b) { b[b.size() / 2] ^= 0x5A; }, "damaged: block"},
        {"the header cut short", [](auto& b) { b.resize(40); }, "damaged: the file ends inside its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one change doesn't add to the next.
        std::vector<std::uint8_t> bytes = bytes_;
        c.change(bytes);
        const auto replay = app::ParseReplay(bytes, "match.replay");
        ASSERT_FALSE(replay);
        EXPECT_NE(replay.error().message.find("match.replay: "), std::string::npos) << replay.error().message;
        EXPECT_NE(replay.error().message.find(c.error), std::string::npos) << replay.error().message;
    }
}

TEST_F(RecordedMatch, AFileCutShortKeepsWhatItHoldsWithAWarning) {
    std::vector<std::uint8_t> bytes = bytes_;
    // Multiplying comes first because this is integer arithmetic: 10 bytes give 20 / 3 = 6, while
    // 2 / 3 on its own would be 0.
    bytes.resize(bytes.size() * 2 / 3);
    const app::Replay replay = Parse(bytes);
    EXPECT_NE(replay.cutShort.find("cut short at byte"), std::string::npos);
    // A missing end record is what tells a cut file from a failed match, whose replay has an end
    // with finished false.
    EXPECT_FALSE(replay.end);
    EXPECT_GT(replay.frames.size(), 100u);
    const Outcome o = PlayAgain(replay);
    EXPECT_EQ(o.mismatch, std::nullopt);
    EXPECT_EQ(o.checkpoints, replay.checkpoints.size());
}

TEST_F(RecordedMatch, AReplayOfOtherDataOrAnotherVersionDoesNotFit) {
    app::CommonOptions options;
    options.assetsDir = GA_ASSETS_DIR;
    const auto hash = app::DesignerDataHash(options.assetsDir);
    ASSERT_TRUE(hash);
    const app::Replay replay = Parse(bytes_);
    EXPECT_EQ(app::ReplayFits(replay, "match.replay", options, hash.value()), std::nullopt);

    // The same assets with one level changed give another fingerprint.
    const auto otherAssets = Scratch("assets");
    // fs::copy without an overwrite option throws on a file that already exists, so leftovers have
    // to go first.
    fs::remove_all(otherAssets);
    fs::copy(GA_ASSETS_DIR, otherAssets, fs::copy_options::recursive);
    { std::ofstream(otherAssets / "levels" / "level2.json", std::ios::app) << "\n// a designer's note\n"; }
    options.assetsDir = otherAssets;
    // The stream above is closed at the end of its statement, so the added line is on disk before
    // the hash is taken. It is only a note, yet it has to change the fingerprint.
    const auto otherHash = app::DesignerDataHash(otherAssets);
    ASSERT_TRUE(otherHash);
    const auto unfit = app::ReplayFits(replay, "match.replay", options, otherHash.value());
    fs::remove_all(otherAssets);
    ASSERT_TRUE(unfit);
    EXPECT_NE(unfit->find("match.replay: recorded on other designer data"), std::string::npos) << *unfit;

    app::Replay older = replay;
    older.header.gameVersion = "0.0.1";
    // The original hash goes in again, so the refusal expected here is about the version and not
    // the data.
    const auto version = app::ReplayFits(older, "match.replay", options, hash.value());
    ASSERT_TRUE(version);
    EXPECT_NE(version->find("made by game version 0.0.1"), std::string::npos) << *version;
}

TEST(FailedMatchReplay, IsWrittenWithoutBeingAskedForAndPlaysToWhereItStopped) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    const auto dir = Scratch("failed");
    app::MatchSetup setup = RecordingTo({});
    setup.failedReplays = dir;
    // Simulated seconds are capped so low that the match can't finish, which counts as a failure
    // and triggers the replay.
    setup.maxSeconds = 8.0;  // the match fails as one that never ends
    const app::MatchResult r = app::PlayMatch(setup, 0, 99, Scratch("failed-play"));
    // Restored before the assertions, since a failed ASSERT returns early and would leave the log
    // silent for later tests.
    engine::log::SetSilent(false);
    ASSERT_FALSE(r.failure.empty());
    ASSERT_EQ(fs::path(r.replayFile).parent_path(), dir);
    const app::Replay replay = Parse(Bytes(r.replayFile));
    ASSERT_TRUE(replay.end);
    EXPECT_FALSE(replay.end->finished);
    EXPECT_EQ(PlayAgain(replay).mismatch, std::nullopt);
    fs::remove_all(dir);
}

TEST(ReplayInThreads, AMatchRecordedInFourThreadsReplaysOnOne) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    std::vector<app::MatchPlan> plan;
    // Four matches on levels 0 to 3, each with its own seed derived from 11 and its index.
    for (int i = 0; i < 4; ++i) plan.push_back({i, app::MatchSeed(11, static_cast<std::uint64_t>(i))});
    const auto dir = Scratch("threads");
    const auto results = app::PlayMatches(RecordingTo(dir), plan, 4, Scratch("threads-play"));
    // PlayMatches has returned all its results by now, so the replays run one after another on the
    // test's own thread.
    for (const app::MatchResult& r : results) {
        SCOPED_TRACE(r.replayFile);
        ASSERT_TRUE(r.failure.empty()) << r.failure;
        const app::Replay replay = Parse(Bytes(r.replayFile));
        const Outcome o = PlayAgain(replay);
        EXPECT_EQ(o.mismatch, std::nullopt);
        EXPECT_EQ(o.checkpoints, replay.checkpoints.size());
        // Keeps the comparison above from passing on an empty replay, where 0 would equal 0.
        EXPECT_GT(o.checkpoints, 30u);
    }
    fs::remove_all(dir);
    engine::log::SetSilent(false);
}

}  // namespace
