#include "asset_location.h"
#include "clip.h"
#include "commands.h"
#include "data_hash.h"
#include "desktop_controls.h"
#include "engine/core/frame_driver.h"
#include "engine/core/input_devices.h"
#include "engine/core/log.h"
#include "engine/core/path_text.h"
#include "engine/render/system_url_opener.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"
#include "game/match/clip_saver.h"
#include "replay_library.h"
#include "screen_ui.h"
#include "session.h"
#include "settings_screen_host.h"
#include "simulated_match.h"
#include "sound_output.h"
#include "stop_signal.h"

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace app {

int Play(const CommonOptions& given, const PlayOptions& play) {
    InstallStopSignals();
    CommonOptions options = given;
    // A fresh match at every launch; the log says which, so that --seed can play it again.
    if (!play.seedGiven) {
        std::random_device entropy;
        options.seed = std::uniform_int_distribution<std::uint64_t>(0, 2147483647)(entropy);
    }
    // Never invisibly: without a display the player is told at once, before anything loads.
    if (!play.offscreen) {
        if (auto display = engine::render::Window::CheckDisplay(); !display) {
            std::fprintf(stderr, "play: %s; use `play --offscreen` to run without a display\n",
                         display.error().message.c_str());
            return kExitRuntime;
        }
    }
    auto session = Session::Open(options);
    if (!session) {
        std::fprintf(stderr, "%s\n", session.error().message.c_str());
        return kExitBadInput;
    }
    session.value()->KeepLogFile();
    engine::World& world = session.value()->world();
    engine::log::Info("play: seed " + std::to_string(options.seed));
    // Stored as if the player had reached it, so the next run goes on from there too.
    if (play.level && !session.value()->preferences().SetInt(kLevelPreference, *play.level)) {
        std::fprintf(stderr, "play: --level: the level could not be stored in %s\n",
                     engine::PathText(session.value()->preferences().file()).c_str());
        return kExitRuntime;
    }
    // Every match is recorded into the data folder's replays/ as it is played: the first with
    // the launch's seed, the next ones with seeds drawn from it.
    const auto dataHash = DesignerDataHash(options.assetsDir);
    const std::filesystem::path replays = ReplayFolder(session.value()->preferences().file().parent_path());
    ReplayRecorderSetup recording;
    recording.dataHash = dataHash ? dataHash.value() : dataHash.error().message;
    recording.seedFor = [seed = options.seed](int match) {
        return match == 0 ? seed : MatchSeed(seed, static_cast<std::uint64_t>(match));
    };
    std::filesystem::path lastReplay;  // the match being or last played
    recording.openSink = [replays, &lastReplay](const ReplayHeader& header) -> std::unique_ptr<ReplaySink> {
        lastReplay = NewReplayPath(replays, header.level, static_cast<std::time_t>(header.recordedAt));
        return FileReplaySink::Open(lastReplay);
    };
    // The result screen's Save clip: the clip of that match's best catch, into clips/ beside
    // replays/. It is made on a thread of its own (its own world and GL context, apart from the
    // window's) while this one waits.
    world.System<ClipSaver>().save = [&options, &lastReplay, replays]() -> engine::Result<std::string> {
        if (lastReplay.empty()) return engine::Error{"no match was recorded"};
        auto replay = ReadReplayFile(lastReplay);
        if (!replay) return replay.error();
        ClipOptions clip;
        clip.out = replays.parent_path() / "clips" / lastReplay.filename().replace_extension(".gif");
        std::error_code ec;
        std::filesystem::create_directories(clip.out.parent_path(), ec);
        engine::Result<ClipMade> made = engine::Error{"the clip was not made"};
        std::thread([&] { made = MakeClip(options, replay.value(), clip); }).join();
        if (!made) return made.error();
        return clip.out.string();
    };
    ReplayRecorder& recorder = world.System<ReplayRecorder>();
    recorder.Attach(*session.value(), std::move(recording));
    // From the home screen, or the start-up scene (build index 0) in a build without one or
    // when a level was asked for (straight into its match).
    auto build = session.value()->assets().buildSettings();
    if (!build || build.value()->scenes.empty()) {
        std::fprintf(stderr, "%s\n",
                     build ? "build.json: /scenes: expected the start-up scene" : build.error().message.c_str());
        return kExitBadInput;
    }
    const std::optional<int> home = HomeSceneIndex(*build.value());
    const std::size_t first = home && !play.level ? std::size_t(*home) : 0;
    if (auto started = session.value()->Start(build.value()->scenes[first]); !started) {
        std::fprintf(stderr, "%s\n", started.error().message.c_str());
        return kExitBadInput;
    }

    engine::render::WindowOptions windowOptions;
    windowOptions.offscreen = play.offscreen;
    windowOptions.vsync = !play.offscreen;
    windowOptions.fullscreen = play.fullscreen;
    windowOptions.width = play.width;
    windowOptions.height = play.height;
    windowOptions.fontPath = FontBesideProgram().string();
    auto window = engine::render::Window::Open(windowOptions);
    if (!window) {
        std::fprintf(stderr, "play: %s\n", window.error().message.c_str());
        return kExitRuntime;
    }
    engine::render::Window& w = *window.value();
    w.AttachTo(world);
    // The pointer, the keys and the screen size reach the user interface; frames draw it, and
    // the pause overlay over it.
    ConnectScreen(w, world);
    world.System<engine::ui::UiSystem>().SetSafeInsets(play.safeArea);
    // Sound and haptics; offscreen frames run faster than real time, so nothing is heard there.
    SoundOutput sound(world, session.value()->assets(), session.value()->preferences(),
                      {.openDevice = !play.offscreen, .startMuted = play.mute, .audioDriver = {}});
    // The player's settings apply at once: sound, vibration and the desktop keys here, the rest
    // where the game draws (it reads them from the store). `--mute` mutes this run only; the
    // settings screen says so, and any later change of another setting keeps it muted.
    PlayerSettingsStore& settings = session.value()->playerSettings();
    if (play.mute) settings.MuteForThisRun();
    BindKeys(w.input(), settings.current().keys);
    // A keyboard, and the direction keys as the player has bound them (the tutorial shows them).
    engine::InputDevices devices{.keyboard = true, .directionKeys = DirectionKeyNames(settings.current().keys)};
    engine::ServiceScope<engine::InputDevices> devicesScope(devices);
    world.System<engine::ui::UiSystem>().SetTextScale(settings.current().textScale());
    const engine::SubscriptionId applied = settings.changed.Subscribe([&](const PlayerSettings& chosen) {
        sound.Apply(settings.heard());
        BindKeys(w.input(), chosen.keys);
        devices.directionKeys = DirectionKeyNames(chosen.keys);
        world.System<engine::ui::UiSystem>().SetTextScale(chosen.textScale());
    });
    // The terms dialog's links open in the desktop's browser; only a windowed game has one.
    engine::render::SystemUrlOpener urlOpener;
    engine::ServiceScope<engine::UrlOpener> urlOpenerScope(urlOpener);
    SettingsScreenHost settingsScreen(world, session.value()->assets(), /*keyboard=*/true);
    engine::ServiceScope<SettingsScreen> settingsScope(settingsScreen);
    bool quit = false;
    // Back home from the pause overlay: loaded between the window's events and the next frame,
    // not from inside an event's handling.
    bool goHome = false;
    DesktopControls controls(world, w.input(),
                             {.toggleFullscreen = [&w] { w.SetFullscreen(!w.fullscreen()); },
                              .quit = [&quit] { quit = true; },
                              .home = [&] { return goHome = home && world.currentSceneIndex() != *home; },
                              .now = {},
                              .toggleMute = [&] { (void)settings.SetMuted(!settings.muted()); }});
    controls.SetSettingsScreen(&settingsScreen);
    controls.AddOverlayDrawing(world.System<engine::render::RenderSystem>());
    // Real time on a display; fixed frames offscreen, where nobody watches the clock.
    // Window events come first in every frame: a focus loss pauses game time before it ticks.
    engine::FrameDriver driver(
        {.pace = play.offscreen ? engine::FramePace::AsFastAsPossible : engine::FramePace::RealTime,
         .frameSeconds = kFrameSeconds,
         .maxFrames = play.frames});
    driver.Run(world, [&] {
        const bool closed = w.PumpEvents(world.clock());
        if (goHome) {
            goHome = false;
            world.LoadScene(*home);
        }
        controls.Tick();
        return !closed && !quit && !StopRequested();
    });
    w.DetachFrom(world);
    recorder.Stop();  // a match left unfinished is kept as far as it went
    settings.changed.Unsubscribe(applied);
    world.Quit();
    return kExitOk;
}

}  // namespace app
