// grapple-arena: the game's executable. See `grapple-arena --help`; without a command it plays.

#include "asset_location.h"
#include "commands.h"
#include "register_types.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kEnvironmentHelp =
    "Environment:\n"
    "  GRAPPLE_ARENA_ASSETS       the assets folder (as --assets; --assets wins)\n"
    "  GRAPPLE_ARENA_ADS_FILL     the local ad service's fill rate, 0..1 (--ads-fill wins)\n"
    "  GRAPPLE_ARENA_ADS_LATENCY  seconds from an ad load request to its answer (--ads-latency wins)\n"
    "  GRAPPLE_ARENA_ADS_SEED     the local ad service's random seed\n"
    "  GRAPPLE_ARENA_ADS_CONSENT  whether the ad service asks for consent (the terms dialog)\n"
    "  GRAPPLE_ARENA_OFFLINE      1, true or yes: the network reads as unreachable (as --offline)\n"
    "  XDG_DATA_HOME              the default data folder is $XDG_DATA_HOME/grapple-arena\n";
constexpr const char* kAssetsEnvironmentHelp =
    "Environment:\n"
    "  GRAPPLE_ARENA_ASSETS  the assets folder (as --assets; --assets wins)\n";

// The options every command takes, on `app` (the program before its command, and each command,
// so that they may come on either side of it and each command's help lists them).
void AddCommonOptions(CLI::App& app, app::CommonOptions& common) {
    app.add_option("--assets", common.assetsDir, "Folder of the designer data (default: installed beside the program)")
        ->envname("GRAPPLE_ARENA_ASSETS")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", common.dataDir,
                   "Folder for preferences and analytics.jsonl (default: $XDG_DATA_HOME/grapple-arena, "
                   "else ~/.local/share/grapple-arena)");
    app.add_option("--seed", common.seed, "Seed of the random source")->capture_default_str();
    app.add_option("--ads-fill", common.adsFill,
                   "Share of ad loads that get an ad, local ad service (default: settings)")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--ads-latency", common.adsLatency,
                   "Seconds from an ad load request to its answer (default: settings)")
        ->check(CLI::Range(0.0f, 3600.0f));
    app.add_flag("--offline", common.offline, "Treat the network as unreachable");
}

// --window WxH: two whole numbers of pixels.
bool ParseWindowSize(const std::string& text, app::PlayOptions& play) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t w = 0, h = 0;
        const int width = std::stoi(text.substr(0, x), &w);
        const int height = std::stoi(text.substr(x + 1), &h);
        if (w != x || h != text.size() - x - 1) return false;
        play.width = width;
        play.height = height;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::string Lowercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Grapple Arena: a 3D arena game of hooks, played with a floating joystick.\n"
        "Without a command it plays (as `grapple-arena play`)."};
    cli.require_subcommand(0, 1);
    cli.fallthrough();  // common options may also follow the command
    cli.set_version_flag("--version", std::string("grapple-arena ") + GA_VERSION);
    cli.footer(kEnvironmentHelp);

    app::CommonOptions common;
    common.assetsDir = app::AssetsBesideProgram();
    AddCommonOptions(cli, common);

    auto* validate = cli.add_subcommand("validate", "Load every asset, template and scene and print every error");
    std::string validateDir;
    validate->add_option("ASSETS_DIR", validateDir, "Assets folder (default: --assets, else the game's)")
        ->check(CLI::ExistingDirectory);
    validate->footer(kAssetsEnvironmentHelp);

    app::RunSceneOptions run;
    auto* runScene = cli.add_subcommand("run-scene", "Load a scene headless and step frames");
    runScene->add_option("PATH", run.scene, "Scene path under the assets folder")->required();
    runScene->add_option("--frames", run.frames, "Frames to step")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    runScene->add_option("--dt", run.dt, "Seconds per frame (default: 1/60)")->check(CLI::Range(0.001f, 1.0f));

    app::PlayOptions playOptions;
    auto* play = cli.add_subcommand(
        "play", "Open a window and play from the start-up scene (mouse, touch or keyboard); the default command");
    play->add_flag("--offscreen", playOptions.offscreen, "Draw offscreen (no display needed), 1/60 s per frame");
    play->add_option("--frames", playOptions.frames, "Stop after this many frames (default: until closed)")
        ->check(CLI::PositiveNumber);
    play->add_option("--level", playOptions.level, "Start at this level (0 = the first), stored as if reached")
        ->check(CLI::Range(0, 1000000));
    play->add_flag("--fullscreen", playOptions.fullscreen, "Start fullscreen (F11 or Alt+Enter toggles)");
    play->add_option_function<std::string>(
            "--window",
            [&](const std::string& text) {
                if (!ParseWindowSize(text, playOptions))
                    throw CLI::ValidationError("--window", "expected WxH, e.g. 1280x720");
            },
            "Window size in pixels, WxH (default: 1280x720)")
        ->check([](const std::string& text) {
            app::PlayOptions size;
            if (!ParseWindowSize(text, size)) return std::string("expected WxH, e.g. 1280x720");
            if (size.width < 160 || size.width > 8192 || size.height < 120 || size.height > 8192)
                return std::string("expected a width of 160 to 8192 and a height of 120 to 8192 pixels");
            return std::string();
        });

    app::ScreenshotOptions shot;
    auto* screenshot = cli.add_subcommand("screenshot", "Render a frame of a scene offscreen to a PNG file");
    screenshot->add_option("PATH", shot.scene, "Scene path under the assets folder")->required();
    screenshot->add_option("--out", shot.out, "PNG file to write")
        ->check([](const std::string& path) {
            return Lowercase(std::filesystem::path(path).extension().string()) == ".png"
                       ? std::string()
                       : std::string("expected a file name ending in .png (the only format written)");
        })
        ->capture_default_str();
    screenshot->add_option("--frames", shot.frames, "Frames to step; the last one is drawn")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    screenshot->add_option("--dt", shot.dt, "Seconds per frame (default: 1/60)")->check(CLI::Range(0.001f, 1.0f));
    screenshot->add_option("--width", shot.width, "Image width in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();
    screenshot->add_option("--height", shot.height, "Image height in pixels")
        ->check(CLI::Range(16, 8192))
        ->capture_default_str();

    for (CLI::App* command : {runScene, play, screenshot}) {
        AddCommonOptions(*command, common);
        command->footer(kEnvironmentHelp);
    }
    AddCommonOptions(*validate, common);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : app::kExitBadInput;
    }

    RegisterAllTypes(engine::data::Registry::Global());

    if (*validate) {
        if (!validateDir.empty()) common.assetsDir = validateDir;
        return app::Validate(common);
    }
    if (*runScene) return app::RunScene(common, run);
    if (*screenshot) return app::Screenshot(common, shot);
    return app::Play(common, playOptions);  // `play`, or no command at all
}
