// `replay FILE --watch`: the recorded match in a window at the pace it was played. Space pauses
// and resumes, Left and Right skip 5 s back and on (back means playing again from the start,
// headless, up to there: a replay only runs forwards), Escape or closing the window ends it. The
// window has the recorded screen's proportions and the user interface is drawn as it was laid out
// there; the checks run as in `replay FILE`, and a difference is said when it is met.

#include "asset_location.h"
#include "engine/core/log.h"
#include "engine/render/window.h"
#include "replay_run.h"
#include "screen_ui.h"
#include "session.h"
#include "stop_signal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace app {
namespace {

constexpr double kSkipSeconds = 5.0;

using SteadyClock = std::chrono::steady_clock;

}  // namespace

int WatchReplay(const CommonOptions& options, const Replay& replay) {
    InstallStopSignals();
    if (auto display = engine::render::Window::CheckDisplay(); !display) {
        std::fprintf(stderr, "replay: --watch: %s; `replay FILE` checks it without a display\n",
                     display.error().message.c_str());
        return kExitRuntime;
    }
    // The recorded screen's proportions, within 1280 x 720 (a phone's portrait fits its height).
    const glm::vec2 screen = replay.header.screenSize;
    const float fit = std::min(1280.0f / screen.x, 720.0f / screen.y);
    engine::render::WindowOptions windowOptions;
    windowOptions.width = std::max(160, static_cast<int>(screen.x * fit));
    windowOptions.height = std::max(160, static_cast<int>(screen.y * fit));
    windowOptions.vsync = false;  // paced by the recorded frames
    windowOptions.fontPath = FontBesideProgram().string();
    auto window = engine::render::Window::Open(windowOptions);
    if (!window) {
        std::fprintf(stderr, "replay: --watch: %s\n", window.error().message.c_str());
        return kExitRuntime;
    }
    engine::render::Window& w = *window.value();
    bool quit = false, paused = false;
    double skipTo = -1.0;  // seconds into the match to go to; negative: none asked
    std::unique_ptr<ReplayRun> run;
    w.input().sinks.keyDown = [&](engine::render::Key key) {
        using engine::render::Key;
        if (key == Key::Confirm) paused = !paused;
        if (key == Key::Escape) quit = true;
        if ((key == Key::Left || key == Key::Right) && run)
            skipTo = std::max(0.0, run->seconds() + (key == Key::Left ? -kSkipSeconds : kSkipSeconds));
    };
    const auto dataDir = ScratchDeviceFolder("watch");
    engine::log::SetSilent(true);
    const auto open = [&]() -> bool {
        if (run) w.DetachFrom(run->session().world());
        run.reset();
        auto opened = ReplayRun::Open(options, replay, dataDir);
        if (!opened) {
            std::fprintf(stderr, "replay: %s\n", opened.error().message.c_str());
            return false;
        }
        run = std::move(opened.value());
        engine::World& world = run->session().world();
        w.AttachTo(world);
        AddScaledUiDrawing(world.System<engine::render::RenderSystem>(), world.System<engine::ui::UiSystem>());
        return true;
    };
    int code = open() ? kExitOk : kExitRuntime;
    engine::Clock windowClock;  // the window's pause handling must not touch the replay's clock
    auto due = SteadyClock::now();
    bool reported = false;
    while (code == kExitOk && !quit && !StopRequested()) {
        if (w.PumpEvents(windowClock)) break;
        if (skipTo >= 0.0) {
            // Headless up to the asked moment, then shown from there.
            if (skipTo < run->seconds() && !open()) {
                code = kExitRuntime;
                break;
            }
            engine::World& world = run->session().world();
            w.DetachFrom(world);
            while (!run->done() && run->NextSeconds() < skipTo && run->Step()) {
            }
            w.AttachTo(world);
            skipTo = -1.0;
            due = SteadyClock::now();
        }
        const bool showing = !paused && !run->done() && !run->mismatch();
        if (showing) {
            const float dt = replay.frames[run->frame()].dt;
            run->Step();
            due += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(dt));
        } else {
            run->session().world().System<engine::render::RenderSystem>().RenderFrame();  // the still picture
            due = SteadyClock::now() + std::chrono::milliseconds(16);
        }
        if (run->mismatch() && !reported) {
            std::printf("replay: differs at %s\n", run->mismatch()->c_str());
            reported = true;
        }
        std::this_thread::sleep_until(due);
    }
    if (run) w.DetachFrom(run->session().world());
    run.reset();
    engine::log::SetSilent(false);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return code == kExitOk && reported ? kExitRuntime : code;
}

}  // namespace app
