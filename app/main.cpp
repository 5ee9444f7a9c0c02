// grapple-arena: the game's executable. See `grapple-arena --help`.

#include "commands.h"
#include "option_checks.h"
#include "register_types.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    CLI::App cli{"Grapple Arena: a 3D arena game of hooks, played with a floating joystick."};
    cli.require_subcommand(0, 1);
    cli.fallthrough();  // common options may also follow the subcommand

    app::CommonOptions common;
    common.assetsDir = GA_ASSETS_DIR;
    if (const char* env = std::getenv("GRAPPLE_ARENA_ASSETS"); env && *env) common.assetsDir = env;
    namespace opt = app::options;
    constexpr int kMaxWhole = 2147483647;
    constexpr opt::NumberRange kFrameSeconds{0.0, 1.0, /*aboveMin=*/true};
    opt::AddPath(cli, "--assets", common.assetsDir, "Folder of the designer data")->check(CLI::ExistingDirectory);
    opt::AddPath(cli, "--data-dir", common.dataDir,
                 "Folder for preferences and analytics (default: the user's data folder)");
    opt::AddWholeNumber(cli, "--seed", common.seed, 0, kMaxWhole, "Seed of the random source");
    opt::AddNumber(cli, "--ads-fill", common.adsFill, {0.0, 1.0},
                   "Share of ad loads that get an ad (0..1), local ad service");
    opt::AddNumber(cli, "--ads-latency", common.adsLatency, {0.0, 3600.0},
                   "Seconds from an ad load request to its answer");
    cli.add_flag("--offline", common.offline, "Treat the network as unreachable");

    auto* validate = cli.add_subcommand("validate", "Load every asset, template and scene and print every error");
    std::string validateDir;
    opt::AddText(*validate, "ASSETS_DIR", validateDir, "Assets folder (default: the game's)")
        ->check(CLI::ExistingDirectory);

    app::RunSceneOptions run;
    auto* runScene = cli.add_subcommand("run-scene", "Load a scene headless and step frames");
    opt::AddText(*runScene, "PATH", run.scene, "Scene path under the assets folder")->required();
    opt::AddWholeNumber(*runScene, "--frames", run.frames, 0, kMaxWhole, "Frames to step");
    opt::AddNumber(*runScene, "--dt", run.dt, kFrameSeconds, "Seconds per frame");

    app::PlayOptions playOptions;
    auto* play = cli.add_subcommand("play", "Open a window and play from the start-up scene");
    play->add_flag("--offscreen", playOptions.offscreen, "Draw offscreen (no display needed), 1/60 s per frame");
    opt::AddWholeNumber(*play, "--frames", playOptions.frames, 1, kMaxWhole, "Stop after this many frames");

    app::ScreenshotOptions shot;
    auto* screenshot = cli.add_subcommand("screenshot", "Render a frame of a scene offscreen to a PNG file");
    opt::AddText(*screenshot, "PATH", shot.scene, "Scene path under the assets folder")->required();
    opt::AddText(*screenshot, "--out", shot.out, "PNG file to write");
    opt::AddWholeNumber(*screenshot, "--frames", shot.frames, 1, kMaxWhole, "Frames to step; the last one is drawn");
    opt::AddNumber(*screenshot, "--dt", shot.dt, kFrameSeconds, "Seconds per frame");
    opt::AddWholeNumber(*screenshot, "--width", shot.width, 16, 8192, "Image width in pixels");
    opt::AddWholeNumber(*screenshot, "--height", shot.height, 16, 8192, "Image height in pixels");

    if (auto empty = app::options::EmptyAssignment(argc, argv)) {
        std::fprintf(stderr, "%s\n", empty->c_str());
        return app::kExitBadInput;
    }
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
    if (*play) return app::Play(common, playOptions);
    // Without a subcommand: the help.
    std::printf("%s", cli.help().c_str());
    return app::kExitOk;
}
