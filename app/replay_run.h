#pragma once
// ReplayRun: a recorded match played again. A fresh session on a device folder of its own holds
// the recorded preferences; the random source, the clock, the screen size and the debug level
// are set as they were, the match's scene is built, and each Step gives the world one recorded
// frame's input and length and then compares the checkpoints and catches recorded after it.
//
// Whether a replay may be played here at all (same game version, same designer data, a level and
// scene this data has) is ReplayFits; a replay that does not fit is bad input (exit 2).

#include "commands.h"
#include "engine/core/result.h"
#include "replay_checkpoint.h"
#include "replay_format.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class Session;

// None when `replay` (read from `name`) can be played on the assets of `options`; otherwise the
// plain reason. `dataHash` is DesignerDataHash of those assets.
std::optional<std::string> ReplayFits(const Replay& replay, const std::string& name, const CommonOptions& options,
                                      const std::string& dataHash);
// Said on standard error, not refused: the file came from another platform or build, whose
// floating point may differ.
std::optional<std::string> ReplayPlatformWarning(const Replay& replay, const std::string& name);

class ReplayRun {
  public:
    // The device folder `dataDir` is emptied first and left for the caller to remove. Types must
    // be registered. Errors are runtime failures (the fit was checked before).
    static engine::Result<std::unique_ptr<ReplayRun>> Open(const CommonOptions& options, const Replay& replay,
                                                           const std::filesystem::path& dataDir);
    ~ReplayRun();

    // Plays the next frame; false once every frame has been played or a check failed (then
    // `mismatch` says where and what).
    bool Step();
    // The frames played so far (1 = the first).
    std::uint32_t frame() const { return next_; }
    bool done() const { return next_ >= replay_.frames.size(); }
    const std::optional<std::string>& mismatch() const { return mismatch_; }
    std::uint32_t checkpointsMatched() const { return checkpointsMatched_; }
    // Game seconds since the match's scene was built.
    double seconds() const;
    // What seconds() will read after the next frame (for choosing the frames to draw).
    double NextSeconds() const;
    Session& session() { return *session_; }
    const Replay& replay() const { return replay_; }

  private:
    explicit ReplayRun(const Replay& replay);
    void Compare();

    const Replay& replay_;
    std::unique_ptr<Session> session_;
    ReplayCheckpoints checkpoints_;
    std::vector<ReplayCatch> liveCatches_;  // caught in the frame being played
    std::uint32_t next_ = 0;
    std::size_t nextCheckpoint_ = 0;
    std::size_t nextCatch_ = 0;
    std::uint32_t checkpointsMatched_ = 0;
    double startTime_ = 0.0;
    std::optional<std::string> mismatch_;
};

}  // namespace app

namespace app {

// For the commands that read a replay: reads `file` and checks that it fits these assets (the
// error is the plain reason); warnings (another platform, a file cut short) go to standard error.
engine::Result<Replay> LoadReplayForHere(const CommonOptions& options, const std::filesystem::path& file);
// A device folder of this process for a command's own session, under the temporary folder.
std::filesystem::path ScratchDeviceFolder(const char* command);
// `replay FILE --watch`: the match in a window at normal speed (replay_watch.cpp).
int WatchReplay(const CommonOptions& options, const Replay& replay);

}  // namespace app
