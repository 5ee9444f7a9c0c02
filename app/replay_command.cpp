// `replay FILE`: plays a recorded match again headless and checks every checkpoint; `--watch`
// shows it in a window instead (replay_watch.cpp). See commands.h and README.

#include "commands.h"
#include "data_hash.h"
#include "engine/core/log.h"
#include "replay_run.h"

#include <unistd.h>

#include <cstdio>

namespace app {

// Reads the file, fingerprints the designer data in the assets folder and refuses a replay that
// ReplayFits objects to; these failures go back to the caller to print. A platform warning or a
// recording that was cut short is printed to stderr, and the replay is still returned.
engine::Result<Replay> LoadReplayForHere(const CommonOptions& options, const std::filesystem::path& file) {
    auto replay = ReadReplayFile(file);
    if (!replay) return replay.error();
    const auto dataHash = DesignerDataHash(options.assetsDir);
    if (!dataHash) return dataHash.error();
    if (auto unfit = ReplayFits(replay.value(), file.string(), options, dataHash.value())) return engine::Error{*unfit};
    if (auto warning = ReplayPlatformWarning(replay.value(), file.string()))
        std::fprintf(stderr, "warning: %s\n", warning->c_str());
    if (!replay.value().cutShort.empty()) std::fprintf(stderr, "warning: %s\n", replay.value().cutShort.c_str());
    return replay;
}

// Builds a path and creates nothing. The process id keeps simultaneous runs apart: "replay" in
// process 4242 gives ga-replay-4242 in the temporary folder.
std::filesystem::path ScratchDeviceFolder(const char* command) {
    return std::filesystem::temp_directory_path() / ("ga-" + std::string(command) + "-" + std::to_string(::getpid()));
}

int ReplayCommand(const CommonOptions& options, const ReplayOptions& replayOptions) {
    const auto replay = LoadReplayForHere(options, replayOptions.file);
    if (!replay) {
        std::fprintf(stderr, "replay: %s\n", replay.error().message.c_str());
        return kExitBadInput;
    }
    if (replayOptions.watch) return WatchReplay(options, replay.value());
    const Replay& r = replay.value();
    const auto dataDir = ScratchDeviceFolder("replay");
    engine::log::SetSilent(true);  // the game's own lines are not the report
    int code = kExitOk;
    {
        // The enclosing block destroys the run before its folder is removed below. The run is
        // given `r`, which lives in `replay` until the function returns.
        auto run = ReplayRun::Open(options, r, dataDir);
        if (!run) {
            engine::log::SetSilent(false);
            std::fprintf(stderr, "replay: %s\n", run.error().message.c_str());
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
            return kExitRuntime;
        }
        // Step does the work in the condition; the result is asked for once it returns false.
        while (run.value()->Step()) {
        }
        const std::string name = replayOptions.file.string();
        if (const auto& mismatch = run.value()->mismatch()) {
            std::printf("replay %s: differs at %s\n", name.c_str(), mismatch->c_str());
            // Sets the code instead of returning, so that the log is switched back on and the
            // folder removed below.
            code = kExitRuntime;
        } else {
            // The line is left open here, and one of the two endings below completes it.
            std::printf("replay %s: level %d, seed %llu, %zu frames (%.1f s): all %u checkpoints match", name.c_str(),
                        r.header.level, static_cast<unsigned long long>(r.header.seed), r.frames.size(),
                        run.value()->seconds(), run.value()->checkpointsMatched());
            if (r.end && r.end->finished)
                std::printf("; %s, place %d, %d points\n", r.end->won ? "won" : "lost", r.end->place,
                            r.end->playerScore);
            else
                std::printf("; the recording stops before the level ended\n");
        }
    }
    engine::log::SetSilent(false);
    // With an error code, a failed removal does not throw, and the exit code stays that of the
    // replay.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return code;
}

}  // namespace app
