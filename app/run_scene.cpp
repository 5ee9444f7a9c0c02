/*
 * Plays one scene without a window for a set number of frames and prints what happened on the way.
 * The session is opened and started first, and a failure of either ends the command as bad input.
 * The driver then steps the world, while the callback reports scene changes and waiting screens
 * and asks for an end once a stop signal has come. A run stopped that way still prints its summary
 * and returns kExitOk.
 */
#include "commands.h"
#include "engine/core/frame_driver.h"
#include "first_screens.h"
#include "match_summary.h"
#include "session.h"
#include "stop_signal.h"

#include <cstdio>

namespace app {

int RunScene(const CommonOptions& options, const RunSceneOptions& run) {
    InstallStopSignals();  // Ctrl+C ends the run between frames, the analytics sent
    auto session = Session::Open(options);
    if (!session) {
        std::fprintf(stderr, "%s\n", session.error().message.c_str());
        return kExitBadInput;
    }
    session.value()->KeepLogFile();
    engine::World& world = session.value()->world();
    if (auto started = session.value()->Start(run.scene); !started) {
        std::fprintf(stderr, "%s\n", started.error().message.c_str());
        return kExitBadInput;
    }
    engine::FrameDriver driver(
        {.pace = engine::FramePace::AsFastAsPossible, .frameSeconds = run.dt, .maxFrames = run.frames});
    FirstScreenPass screens(run.pass);
    // Each scene change is reported, so a headless run shows the start-up scene handing over, and
    // so is a screen that waits for a tap nobody gives.
    const bool say = options.verbosity != Verbosity::Quiet;
    // Read after Start, so the scene asked for is not itself reported as a change.
    int scene = world.currentSceneIndex();
    const auto frames = driver.Run(world, [&] {
        if (world.currentSceneIndex() != scene) {
            scene = world.currentSceneIndex();
            if (say)
                std::printf("run-scene: frame %lld: scene %d loaded\n", static_cast<long long>(world.frameCount()),
                            scene);
        }
        // BeforeFrame stands ahead of `say` in the condition because it must run in quiet mode
        // too; the other way round, && would skip it.
        if (const FirstScreen waits = screens.BeforeFrame(world); waits != FirstScreen::None && say)
            std::printf("run-scene: frame %lld: %s waits for a tap (%s goes past it)\n",
                        static_cast<long long>(world.frameCount()), Describe(waits), PassOption(waits));
        // Output to a pipe or file is normally held back in a buffer; flushing lets a reader
        // follow the run.
        std::fflush(stdout);
        return !StopRequested();
    });
    std::string waiting;
    if (screens.waiting() != FirstScreen::None)
        waiting = std::string(", waiting for a tap on ") + Describe(screens.waiting()) + " since frame " +
                  std::to_string(screens.waitingSinceFrame());
    if (say)
        std::printf("run-scene: %lld frames, %.2f s of game time, scene %d%s; %s\n", static_cast<long long>(frames),
                    world.clock().time, world.currentSceneIndex(), waiting.c_str(), DescribeMatch(world).c_str());
    // Comes after the summary, which still reads the clock, the scene and the match from the
    // world.
    world.Quit();
    return kExitOk;
}

}  // namespace app
