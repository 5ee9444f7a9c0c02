// grapple-arena: the game's executable. See `grapple-arena --help`.

#include "commands.h"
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
    cli.add_option("--assets", common.assetsDir, "Folder of the designer data")->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", common.dataDir,
                   "Folder for preferences and analytics (default: the user's data folder)");
    cli.add_option("--seed", common.seed, "Seed of the random source");
    cli.add_option("--ads-fill", common.adsFill, "Share of ad loads that get an ad (0..1), local ad service");
    cli.add_option("--ads-latency", common.adsLatency, "Seconds from an ad load request to its answer");
    cli.add_flag("--offline", common.offline, "Treat the network as unreachable");

    auto* validate = cli.add_subcommand("validate", "Load every asset, template and scene and print every error");
    std::string validateDir;
    validate->add_option("ASSETS_DIR", validateDir, "Assets folder (default: the game's)")
        ->check(CLI::ExistingDirectory);

    app::RunSceneOptions run;
    auto* runScene = cli.add_subcommand("run-scene", "Load a scene headless and step frames");
    runScene->add_option("PATH", run.scene, "Scene path under the assets folder")->required();
    runScene->add_option("--frames", run.frames, "Frames to step")->check(CLI::NonNegativeNumber);
    runScene->add_option("--dt", run.dt, "Seconds per frame")->check(CLI::Range(0.001f, 1.0f));

    app::PlayOptions playOptions;
    auto* play = cli.add_subcommand("play", "Open a window and play from the start-up scene");
    play->add_flag("--offscreen", playOptions.offscreen, "Draw offscreen (no display needed), 1/60 s per frame");
    play->add_option("--frames", playOptions.frames, "Stop after this many frames")->check(CLI::PositiveNumber);

    app::ScreenshotOptions shot;
    auto* screenshot = cli.add_subcommand("screenshot", "Render a frame of a scene offscreen to a PNG file");
    screenshot->add_option("PATH", shot.scene, "Scene path under the assets folder")->required();
    screenshot->add_option("--out", shot.out, "PNG file to write");
    screenshot->add_option("--frames", shot.frames, "Frames to step; the last one is drawn")
        ->check(CLI::PositiveNumber);
    screenshot->add_option("--dt", shot.dt, "Seconds per frame")->check(CLI::Range(0.001f, 1.0f));
    screenshot->add_option("--width", shot.width, "Image width in pixels")->check(CLI::Range(16, 8192));
    screenshot->add_option("--height", shot.height, "Image height in pixels")->check(CLI::Range(16, 8192));

    app::SimulateOptions sim;
    auto* simulate = cli.add_subcommand("simulate", "Play whole matches headless and summarise each level");
    simulate->add_option("--matches", sim.matches, "Matches per level")->check(CLI::Range(1, 1000000));
    simulate->add_option("--level", sim.level, "The level to play, from 1 (default: every level)");
    simulate->add_option("--jobs", sim.jobs, "Threads (default: the machine's cores)")->check(CLI::Range(1, 1024));
    simulate->add_flag("--json", sim.json, "One JSON object per match, then a summary object");
    simulate->add_option("--pilot", sim.pilot, "How the player is driven")->check(CLI::IsMember({"idle", "scripted"}));
    simulate->add_option("--dt", sim.dt, "Seconds per frame")->check(CLI::Range(0.001f, 1.0f));
    simulate->add_option("--replay", sim.replay, "Play only the match of this seed (with --level)");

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
    if (*simulate) return app::Simulate(common, sim);
    // Without a subcommand: the help.
    std::printf("%s", cli.help().c_str());
    return app::kExitOk;
}
