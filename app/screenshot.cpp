/*
 * Renders one frame to an image file with no display, from either a scene stepped frame by frame
 * or a level played by a SimulatedMatch. Both routes open the same kind of offscreen window and
 * step their world with no window attached. They then hand DrawAndSave two callbacks: one runs the
 * single frame that is drawn, the other describes it. Unusable input and runtime failures return
 * different exit codes, after a message on standard error.
 */
#include "asset_location.h"
#include "commands.h"
#include "engine/render/window.h"
#include "first_screens.h"
#include "match_summary.h"
#include "screen_ui.h"
#include "session.h"
#include "simulated_match.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace app {
namespace {

// SDL's offscreen video driver: a real GL context with no display server.
engine::Result<std::unique_ptr<engine::render::Window>> OpenOffscreen(const ScreenshotOptions& shot) {
    engine::render::WindowOptions windowOptions;
    windowOptions.width = shot.width;
    windowOptions.height = shot.height;
    windowOptions.vsync = false;
    windowOptions.offscreen = true;
    windowOptions.fontPath = FontBesideProgram().string();
    return engine::render::Window::Open(windowOptions);
}

// Draws the frame that `tick` runs into the window and saves it; prints the picture's line with
// what it shows.
int DrawAndSave(engine::render::Window& w, engine::World& world, const CommonOptions& options,
                const ScreenshotOptions& shot, const std::function<void()>& tick,
                const std::function<std::string()>& what) {
    // The user interface is laid out for the picture's size (and the phone's insets asked for).
    world.System<engine::ui::UiSystem>().SetScreenSize(glm::vec2(w.drawableSize()));
    world.System<engine::ui::UiSystem>().SetSafeInsets(shot.safeArea);
    w.AttachTo(world);
    ConnectScreen(w, world);
    // The one frame that runs with the window attached; the callers have already stepped
    // everything before it.
    tick();
    // Detached before the save, so the world has let go of the window even when the save fails. In
    // the scene route the window is destroyed before the session that owns the world.
    w.DetachFrom(world);
    auto saved = w.renderer().SaveScreenshot(shot.out);
    if (!saved) {
        std::fprintf(stderr, "screenshot: %s\n", saved.error().message.c_str());
        return kExitRuntime;
    }
    // what() is called after the tick, so the frame count or seconds it reports include the drawn
    // frame.
    if (options.verbosity != Verbosity::Quiet)
        std::printf("%s: %dx%d, %s; %s; %s\n", shot.out.c_str(), w.drawableSize().x, w.drawableSize().y,
                    w.glVersion().c_str(), what().c_str(), DescribeMatch(world).c_str());
    return kExitOk;
}

int ScreenshotOfScene(const CommonOptions& options, const ScreenshotOptions& shot) {
    auto session = Session::Open(options);
    if (!session) {
        std::fprintf(stderr, "%s\n", session.error().message.c_str());
        return kExitBadInput;
    }
    // Opened before the scene starts, so that lines logged while it is being built reach the file
    // too.
    session.value()->KeepLogFile();
    engine::World& world = session.value()->world();
    if (auto started = session.value()->Start(shot.scene); !started) {
        std::fprintf(stderr, "%s\n", started.error().message.c_str());
        return kExitBadInput;
    }
    auto window = OpenOffscreen(shot);
    if (!window) {
        std::fprintf(stderr, "screenshot: %s\n", window.error().message.c_str());
        return kExitRuntime;
    }
    // The user interface is laid out for the picture's size from the first frame on; frames
    // before the last run without drawing.
    world.System<engine::ui::UiSystem>().SetScreenSize(glm::vec2(window.value()->drawableSize()));
    world.System<engine::ui::UiSystem>().SetSafeInsets(shot.safeArea);
    FirstScreenPass screens(shot.pass);
    // Runs all but the last frame: with frames = 3 the loop ticks twice and DrawAndSave ticks the
    // third; with frames = 1 it does not tick at all. A quit request ends the loop early, and the
    // drawn tick still follows.
    for (int i = 0; i + 1 < shot.frames && !world.quitRequested(); ++i) {
        screens.BeforeFrame(world);
        world.Tick(shot.dt);
    }
    // The drawn frame needs the same preparation as those in the loop, and DrawAndSave only ticks.
    screens.BeforeFrame(world);
    const auto what = [&] {
        std::string text = "frame " + std::to_string(world.frameCount()) + " of " + shot.scene;
        if (screens.waiting() != FirstScreen::None)
            text += std::string(", ") + Describe(screens.waiting()) + " waits for a tap (" +
                    PassOption(screens.waiting()) + " goes past it)";
        return text;
    };
    const int code = DrawAndSave(
        *window.value(), world, options, shot, [&] { world.Tick(shot.dt); }, what);
    // Quits while the window still exists. Left to the session's destructor, the quit would come
    // after the window, declared later, was already gone.
    world.Quit();
    return code;
}

// The match as simulate plays it (the same seed, the same match), on a device of its own, up to
// `at` seconds after the countdown; the frame that reaches it is drawn.
int ScreenshotOfLevel(const CommonOptions& options, const ScreenshotOptions& shot) {
    const auto levels = CountLevels(options.assetsDir);
    if (!levels) {
        std::fprintf(stderr, "%s\n", levels.error().message.c_str());
        return kExitBadInput;
    }
    // Only the upper bound is tested here; the command line refuses negative levels. With 5
    // levels, 0 to 4 pass.
    if (*shot.level >= levels.value()) {
        std::fprintf(stderr, "screenshot: --level: expected a level from 0 to %d, got %d\n", levels.value() - 1,
                     *shot.level);
        return kExitBadInput;
    }
    // Opened before the match is played, so a machine that cannot render fails at once instead of
    // after the whole wait.
    auto window = OpenOffscreen(shot);
    if (!window) {
        std::fprintf(stderr, "screenshot: %s\n", window.error().message.c_str());
        return kExitRuntime;
    }
    MatchSetup setup;
    setup.common = options;
    setup.common.offline = true;  // as simulate: the loading screen does not wait for ads
    setup.dt = shot.dt;
    const std::uint64_t seed = shot.replay.value_or(options.seed);
    // The process id keeps two runs at the same time from sharing a data folder.
    const auto dataDir = std::filesystem::temp_directory_path() / ("ga-screenshot-" + std::to_string(::getpid()));
    int code = kExitOk;
    {
        // The enclosing block ends the match before its data folder is removed below, and before
        // the window opened above is destroyed.
        SimulatedMatch match(setup, *shot.level, seed, dataDir);
        // True one frame short of the target, since DrawAndSave steps the last one: with dt = 0.5
        // and at = 10 the loop stops at 9.5 s and the drawn frame reaches 10. The 1e-6 absorbs
        // rounding in the summed seconds, which could otherwise cost an extra frame.
        const auto reached = [&] {
            return match.watch().started() && match.watch().playedSeconds() + shot.dt >= shot.at - 1e-6;
        };
        // A match without a world is never stepped; the result below then decides what is
        // reported.
        bool going = match.world() != nullptr;
        while (going && !reached()) going = match.Step();
        // Failure is tested before the early end, so that a match that broke off is not reported
        // as a bad --at value.
        const MatchResult r = match.result();
        if (!r.failure.empty()) {
            std::fprintf(stderr, "screenshot: level %d, seed %llu: %s\n", *shot.level,
                         static_cast<unsigned long long>(seed), r.failure.c_str());
            code = kExitRuntime;
        } else if (!going) {
            std::fprintf(
                stderr,
                "screenshot: --at: level %d (seed %llu) ended after %.2f s of play, expected a time before that\n",
                *shot.level, static_cast<unsigned long long>(seed), r.seconds);
            code = kExitBadInput;
        } else {
            const auto what = [&] {
                char text[160];
                std::snprintf(text, sizeof text, "level %d, seed %llu, %.2f s into play", *shot.level,
                              static_cast<unsigned long long>(seed), match.watch().playedSeconds());
                return std::string(text);
            };
            code = DrawAndSave(
                *window.value(), *match.world(), options, shot, [&] { match.Step(); }, what);
        }
    }
    // With the error_code overload a folder that cannot be removed throws nothing and leaves the
    // exit code as it was.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return code;
}

}  // namespace

int Screenshot(const CommonOptions& options, const ScreenshotOptions& shot) {
    return shot.level ? ScreenshotOfLevel(options, shot) : ScreenshotOfScene(options, shot);
}

}  // namespace app
