// grapple-arena: the game's executable. See `grapple-arena --help`; without a command it plays.

#include "asset_location.h"
#include "commands.h"
#include "common_options.h"
#include "engine/core/log.h"
#include "option_checks.h"
#include "pilot_profile.h"
#include "register_types.h"
#include "simulate_shard.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

namespace {

namespace opt = app::options;

constexpr int kMaxWhole = 2147483647;
constexpr opt::NumberRange kFrameSecondsRange{0.0, 1.0, /*aboveMin=*/true};

// --window WxH: a width of 160 to 8192 and a height of 120 to 8192 pixels.
engine::Result<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return engine::Error{"expected WxH (e.g. 1280x720), got \"" + text + "\""};
    auto width = opt::ParseWholeNumber(std::string_view(text).substr(0, x), 160, 8192);
    if (!width) return engine::Error{"width: " + width.error().message};
    auto height = opt::ParseWholeNumber(std::string_view(text).substr(x + 1), 120, 8192);
    if (!height) return engine::Error{"height: " + height.error().message};
    return std::pair<int, int>{int(width.value()), int(height.value())};
}

// --press-play, --accept-terms and --skip-tutorial: what a developer's run taps away.
void AddScreenPassFlags(CLI::App& command, app::ScreensToPass& pass) {
    command.add_flag("--press-play", pass.homeScreen, "Press the home screen's Play button, as a player would");
    command.add_flag("--accept-terms", pass.termsDialog,
                     "Close the terms dialog of a new install with its button, as a player would");
    command.add_flag("--skip-tutorial", pass.tutorial, "Tap the first level's tutorial away, as a player would");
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
    opt::UseHelpLayout(cli);

    app::CommonOptions common;
    common.assetsDir = app::AssetsBesideProgram();
    opt::Talk talk;
    opt::AddCommonOptions(cli, common, talk);

    auto* validate = cli.add_subcommand("validate", "Load every asset, template and scene and print every error");
    std::string validateDir;
    opt::AddText(*validate, "ASSETS_DIR", validateDir, "Assets folder (default: --assets, else the game's)")
        ->check(CLI::ExistingDirectory);
    bool listFields = false;
    validate->add_flag("--fields", listFields,
                       "List every designer field of every type with what it accepts (ranges, kinds, required), "
                       "and load nothing");

    app::RunSceneOptions run;
    auto* runScene = cli.add_subcommand("run-scene", "Load a scene headless and step frames");
    opt::AddText(*runScene, "PATH", run.scene, "Scene path under the assets folder")->required();
    opt::AddWholeNumber(*runScene, "--frames", run.frames, 0, kMaxWhole, "Frames to step")
        ->type_name("N")
        ->default_str(std::to_string(run.frames));
    opt::AddNumber(*runScene, "--dt", run.dt, kFrameSecondsRange, "Seconds per frame, above 0 and at most 1")
        ->type_name("S")
        ->default_str("1/60");
    AddScreenPassFlags(*runScene, run.pass);

    app::PlayOptions playOptions;
    auto* play = cli.add_subcommand(
        "play", "Open a window and play from the start-up scene (mouse, touch or keyboard); the default command");
    play->add_flag("--offscreen", playOptions.offscreen, "Draw offscreen (no display needed), 1/60 s per frame");
    opt::AddWholeNumber(*play, "--frames", playOptions.frames, 1, kMaxWhole,
                        "Stop after this many frames (default: when the window closes)")
        ->type_name("N");
    opt::AddWholeNumber(*play, "--level", playOptions.level, 0, 1000000,
                        "Start at this level (0 = the first), stored as if reached (default: the stored level)")
        ->type_name("N");
    play->add_flag("--fullscreen", playOptions.fullscreen, "Start fullscreen (F11 or Alt+Enter toggles)");
    play->add_flag("--mute", playOptions.mute, "Start muted (M toggles the sound)");
    play->add_option_function<std::string>(
            "--window",
            [&playOptions](const std::string& text) {
                auto size = ParseWindowSize(text);
                if (!size) throw CLI::ValidationError("--window", size.error().message);
                playOptions.width = size.value().first;
                playOptions.height = size.value().second;
            },
            "Window size in pixels, 160x120 to 8192x8192")
        ->type_name("WxH")
        ->default_str(std::to_string(playOptions.width) + "x" + std::to_string(playOptions.height));

    app::ScreenshotOptions shot;
    auto* screenshot = cli.add_subcommand("screenshot", "Render a frame of a scene offscreen to a PNG file");
    auto* shotScene = opt::AddText(*screenshot, "PATH", shot.scene, "Scene path under the assets folder (or --level)");
    opt::AddText(*screenshot, "--out", shot.out, "PNG file to write")
        ->type_name("FILE.png")
        ->default_str(shot.out)
        ->check([](const std::string& path) {
            return Lowercase(std::filesystem::path(path).extension().string()) == ".png"
                       ? std::string()
                       : "expected a file name ending in .png (the only format written), got \"" + path + "\"";
        });
    auto* shotLevel =
        opt::AddWholeNumber(*screenshot, "--level", shot.level, 0, 1000000,
                            "A level in play instead of a scene (0 = the first): the scripted pilot plays it as in "
                            "simulate, on a new device of its own")
            ->type_name("N")
            ->excludes(shotScene);
    opt::AddNumber(*screenshot, "--at", shot.at, {0.0, 3600.0},
                   "With --level: seconds of play after the countdown, 0 to 3600, at which the frame is drawn")
        ->type_name("SECONDS")
        ->default_str("10")
        ->needs(shotLevel);
    opt::AddSeed(*screenshot, "--replay", shot.replay,
                 "With --level: the match of this seed, from a simulate line (default: --seed)")
        ->type_name("SEED")
        ->needs(shotLevel);
    opt::AddWholeNumber(*screenshot, "--frames", shot.frames, 1, kMaxWhole,
                        "Frames of the scene to step; the last one is drawn")
        ->type_name("N")
        ->default_str(std::to_string(shot.frames))
        ->excludes(shotLevel);
    opt::AddNumber(*screenshot, "--dt", shot.dt, kFrameSecondsRange, "Seconds per frame, above 0 and at most 1")
        ->type_name("S")
        ->default_str("1/60");
    opt::AddWholeNumber(*screenshot, "--width", shot.width, 16, 8192, "Image width in pixels, 16 to 8192")
        ->type_name("N")
        ->default_str(std::to_string(shot.width));
    opt::AddWholeNumber(*screenshot, "--height", shot.height, 16, 8192, "Image height in pixels, 16 to 8192")
        ->type_name("N")
        ->default_str(std::to_string(shot.height));
    AddScreenPassFlags(*screenshot, shot.pass);

    app::SimulateOptions sim;
    auto* simulate = cli.add_subcommand("simulate", "Play whole matches headless and summarise each level");
    opt::AddWholeNumber(*simulate, "--matches", sim.matches, 1, 1000000, "Matches per level, 1 to 1000000")
        ->type_name("N")
        ->default_str(std::to_string(sim.matches));
    opt::AddWholeNumber(*simulate, "--level", sim.level, 0, 1000000,
                        "The level to play (0 = the first, as play --level) (default: every level)")
        ->type_name("N");
    opt::AddWholeNumber(*simulate, "--jobs", sim.jobs, 1, 1024, "Threads, 1 to 1024 (default: the machine's cores)")
        ->type_name("J");
    simulate->add_flag("--json", sim.json, "One JSON object per match, then a summary object");
    opt::AddText(*simulate, "--pilot", sim.pilot, "How the player is driven: idle or scripted")
        ->default_str(sim.pilot)
        ->check(CLI::IsMember({"idle", "scripted"}));
    auto* pilotSkill =
        opt::AddNumber(*simulate, "--pilot-skill", sim.pilotSkill, {0.0, 1.0, /*aboveMin=*/true},
                       "How well the scripted pilot plays, above 0 and at most 1 (1: aims within 20 degrees)")
            ->type_name("K")
            ->default_str("1");
    opt::AddText(*simulate, "--pilot-profile", sim.pilotProfile,
                 "The scripted pilot plays as a kind of player with human limits: beginner, casual or expert "
                 "(instead of --pilot-skill)")
        ->type_name(app::kPilotProfileNames)
        ->check(CLI::IsMember({"beginner", "casual", "expert"}))
        ->excludes(pilotSkill);
    opt::AddNumber(*simulate, "--dt", sim.dt, kFrameSecondsRange, "Seconds per frame, above 0 and at most 1")
        ->type_name("S")
        ->default_str("1/60");
    opt::AddSeed(*simulate, "--replay", sim.replay,
                 "Play only the match of this seed, from a printed line (with --level)")
        ->type_name("SEED");
    opt::AddText(*simulate, "--shard", sim.shard,
                 "Play only shard K of N (K from 0): the matches whose number within their level is K modulo N; "
                 "prints JSON lines for simulate merge (default: from SLURM_ARRAY_TASK_ID/COUNT or "
                 "JOB_COMPLETION_INDEX)")
        ->type_name("K/N");
    opt::AddWholeNumber(*simulate, "--shards", sim.shards, 1, 100000,
                        "How many shards there are, where the scheduler gives only the index (JOB_COMPLETION_INDEX)")
        ->type_name("N");
    opt::AddPath(*simulate, "--report", sim.report,
                 "Also write the results as a page with charts for a browser (self-contained HTML)")
        ->type_name("FILE.html");
    opt::AddPath(*simulate, "--save-replays", sim.saveReplays,
                 "Write a replay of every match into this folder (failed matches' always go there, or to "
                 "simulate-replays/)")
        ->type_name("DIR");
    app::MergeOptions merge;
    auto* mergeCommand = simulate->add_subcommand(
        "merge", "Check that shard files are the whole of one run and print what the single run prints");
    // It reads only the shard files: none of the program's options or variables apply.
    mergeCommand->footer("");
    mergeCommand->set_help_all_flag();
    mergeCommand->add_option("FILE", merge.files, "The shards' JSON lines, one file each")->required();
    mergeCommand->add_flag("--json", merge.json, "One JSON object per match, then a summary object");
    opt::AddPath(*mergeCommand, "--report", merge.report,
                 "Also write the merged results as a page with charts for a browser (self-contained HTML)")
        ->type_name("FILE.html");

    app::SoundOptions soundOptions;
    auto* sound = cli.add_subcommand("sound", "Render one designed sound to a WAV file (to listen to it)");
    opt::AddText(*sound, "NAME", soundOptions.name,
                 "A sound of assets/sounds/ by name (hook_hit), or a path under the assets folder")
        ->required();
    opt::AddPath(*sound, "--out", soundOptions.out, "WAV file to write (16-bit, mono, 48 kHz)")
        ->type_name("FILE.wav")
        ->default_str(soundOptions.out.string())
        ->check([](const std::string& path) {
            return Lowercase(std::filesystem::path(path).extension().string()) == ".wav"
                       ? std::string()
                       : "expected a file name ending in .wav (the only format written), got \"" + path + "\"";
        });

    app::TuneOptions tuneOptions;
    auto* tune = cli.add_subcommand(
        "tune", "Search each level's Difficulty for a target win-rate curve (a proposal unless --write)");
    opt::AddPath(*tune, "--target", tuneOptions.target, "The target curve (a DifficultyTarget file)")
        ->type_name("FILE")
        ->required()
        ->check(CLI::ExistingFile);
    opt::AddWholeNumber(*tune, "--level", tuneOptions.level, 0, 1000000, "Only this level (0 = the first)")
        ->type_name("N");
    opt::AddWholeNumber(*tune, "--matches", tuneOptions.maxMatches, 1, 100000,
                        "Most matches per try of a difficulty, 1 to 100000")
        ->type_name("N")
        ->default_str(std::to_string(tuneOptions.maxMatches));
    opt::AddWholeNumber(*tune, "--round", tuneOptions.roundMatches, 1, 100000,
                        "Matches between two looks at the stopping rule, 1 to 100000")
        ->type_name("N")
        ->default_str(std::to_string(tuneOptions.roundMatches));
    opt::AddWholeNumber(*tune, "--idle-matches", tuneOptions.idleMatches, 1, 100000,
                        "Idle matches per level where the target bounds the idle player's wins")
        ->type_name("N")
        ->default_str(std::to_string(tuneOptions.idleMatches));
    opt::AddWholeNumber(*tune, "--jobs", tuneOptions.jobs, 1, 1024, "Threads, 1 to 1024 (default: the machine's cores)")
        ->type_name("J");
    tune->add_flag("--write", tuneOptions.write, "Rewrite the level files in the assets folder");
    opt::AddPath(*tune, "--out", tuneOptions.out, "Folder for the changed level files (without --write)")
        ->type_name("DIR")
        ->default_str(tuneOptions.out.string());
    tune->add_flag("--check", tuneOptions.check,
                   "Measure the levels as they are against the target; change nothing (exit 1 on a miss)");
    opt::AddPath(*tune, "--report", tuneOptions.report,
                 "Also write the run as a page with charts for a browser (self-contained HTML)")
        ->type_name("FILE.html");

    app::ReplayOptions replayOptions;
    auto* replay = cli.add_subcommand(
        "replay", "Play a recorded match again headless and check it (exit 1 where it differs), or --watch it");
    opt::AddPath(*replay, "FILE", replayOptions.file,
                 "A replay file (the data folder's replays/, simulate --save-replays)")
        ->required();
    replay->add_flag("--watch", replayOptions.watch,
                     "Show it in a window at normal speed (Space pauses, Left and Right skip 5 s)");

    app::ClipOptions clipOptions;
    auto* clip = cli.add_subcommand("clip", "Cut a recorded match into an animated GIF (offscreen)");
    opt::AddPath(*clip, "FILE", clipOptions.file, "A replay file")->required();
    opt::AddPath(*clip, "--out", clipOptions.out, "The GIF file to write")
        ->type_name("CLIP.gif")
        ->required()
        ->check([](const std::string& path) {
            return Lowercase(std::filesystem::path(path).extension().string()) == ".gif"
                       ? std::string()
                       : "expected a file name ending in .gif, got \"" + path + "\"";
        });
    opt::AddNumber(*clip, "--from", clipOptions.from, {0.0, 1e6}, "Start, seconds into the match")->type_name("S");
    opt::AddNumber(*clip, "--to", clipOptions.to, {0.0, 1e6}, "End, seconds into the match")->type_name("S");
    opt::AddWholeNumber(*clip, "--width", clipOptions.width, 16, 1920, "Width in pixels, 16 to 1920")
        ->type_name("W")
        ->default_str(std::to_string(clipOptions.width));
    opt::AddWholeNumber(*clip, "--fps", clipOptions.fps, 1, 50, "Frames a second, 1 to 50")
        ->type_name("F")
        ->default_str(std::to_string(clipOptions.fps));

    // Each command's own options come first in its help, then these.
    for (CLI::App* command : {runScene, play, screenshot, simulate, tune, replay, clip})
        opt::AddCommonOptions(*command, common, talk);
    for (CLI::App* command : {validate, sound})
        opt::AddCommonOptions(*command, common, talk, {.game = false, .adService = false});

    if (auto empty = opt::EmptyAssignment(argc, argv)) {
        std::fprintf(stderr, "%s\n", empty->c_str());
        return app::kExitBadInput;
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : app::kExitBadInput;
    }

    if (talk.verbose && talk.quiet) {
        std::fprintf(stderr, "-v and -q: expected one of them, got both\n");
        return app::kExitBadInput;
    }
    common.verbosity = talk.verbose ? app::Verbosity::Verbose
                       : talk.quiet ? app::Verbosity::Quiet
                                    : app::Verbosity::Normal;
    // Information lines reach the terminal only when asked for; the commands that play also keep
    // them in a log file.
    engine::log::SetTerminalLevel(talk.verbose ? engine::log::Level::Info
                                  : talk.quiet ? engine::log::Level::Error
                                               : engine::log::Level::Warning);

    RegisterAllTypes(engine::data::Registry::Global());

    if (*validate) {
        if (listFields) return app::ListFields();
        if (!validateDir.empty()) common.assetsDir = validateDir;
        return app::Validate(common);
    }
    if (*runScene) return app::RunScene(common, run);
    if (*screenshot) {
        if (shot.scene.empty() && !shot.level) {
            std::fprintf(stderr, "screenshot: expected a scene PATH or --level N\n");
            return app::kExitBadInput;
        }
        return app::Screenshot(common, shot);
    }
    if (*mergeCommand) return app::SimulateMerge(merge);
    if (*simulate) return app::Simulate(common, sim);
    if (*sound) return app::Sound(common, soundOptions);
    if (*tune) return app::Tune(common, tuneOptions);
    if (*replay) return app::ReplayCommand(common, replayOptions);
    if (*clip) return app::Clip(common, clipOptions);
    // Each launch plays a fresh match unless a seed is asked for (to play one match again).
    playOptions.seedGiven = cli.count("--seed") > 0 || play->count("--seed") > 0;
    return app::Play(common, playOptions);  // `play`, or no command at all
}
