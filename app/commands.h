#pragma once
// The program's subcommands. Each returns the process exit code:
// 0 success, 1 runtime failure, 2 bad arguments or bad data.

#include "engine/ui/safe_area.h"
#include "first_screens.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

enum ExitCode : int { kExitOk = 0, kExitRuntime = 1, kExitBadInput = 2 };

// The game's frame length: every command steps frames of this many game seconds unless told
// otherwise (--dt); physics steps at its own fixed 50 Hz whatever the frame length.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;
// The preference the game stores the next level in (the game root reads and writes it).
inline constexpr const char* kLevelPreference = "Level";

// The information log of the commands that play (play, run-scene, screenshot), in the data folder.
inline constexpr const char* kLogFileName = "grapple-arena.log";

// What the terminal shows: warnings, errors and the command's own lines (normal); also the
// information lines (-v); only errors (-q). simulate's and validate's reports are shown whatever.
enum class Verbosity { Normal, Verbose, Quiet };

struct CommonOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;  // preferences and analytics; empty: the user's data folder
    std::uint64_t seed = 1;
    // Command-line overrides of the local services (over the settings asset and the environment).
    std::optional<float> adsFill;     // --ads-fill: share of ad loads that get an ad, 0..1
    std::optional<float> adsLatency;  // --ads-latency: seconds from an ad load request to its answer
    bool offline = false;             // --offline: the network reads as unreachable
    Verbosity verbosity = Verbosity::Normal;
};

// The assets' folder of navigation bakes (`validate --bake` writes it).
inline constexpr const char* kBakesFolder = "bakes";
// With `bake`, also writes the scenes' navigation bakes into the assets (see kBakesFolder).
int Validate(const CommonOptions& options, bool bake = false);
// `validate --fields`: every registered designer field with what it accepts.
int ListFields();

struct RunSceneOptions {
    std::string scene;  // path under the assets folder
    int frames = 600;
    float dt = kFrameSeconds;
    ScreensToPass pass;  // --press-play, --accept-terms, --skip-tutorial
};
int RunScene(const CommonOptions& options, const RunSceneOptions& run);

struct ScreenshotOptions {
    std::string scene;  // path under the assets folder; empty with `level`
    std::string out = "screenshot.png";
    int frames = 50;  // frames stepped before the one drawn
    float dt = kFrameSeconds;
    int width = 1280, height = 720;
    ScreensToPass pass;  // --press-play, --accept-terms, --skip-tutorial
    // A level in play instead of a scene: the match of seed `replay` (default: the common
    // seed), played by the scripted pilot as in simulate, drawn `at` seconds after the countdown.
    std::optional<int> level;
    float at = 10.0f;
    std::optional<std::uint64_t> replay;
    engine::ui::SafeInsets safeArea;  // --safe-area: a phone's insets, for a look at its HUD
};
int Screenshot(const CommonOptions& options, const ScreenshotOptions& shot);

struct PlayOptions {
    bool offscreen = false;    // SDL's offscreen driver, fixed 1/60 s frames (machines without a display)
    int frames = -1;           // stop after this many frames; -1 = until the window closes
    std::optional<int> level;  // --level: stored as the next level before the game starts (0 = first)
    bool fullscreen = false;
    bool mute = false;                // --mute: starts muted (M unmutes)
    int width = 1280, height = 720;   // the window's size
    bool seedGiven = false;           // --seed was given: play with it; otherwise a fresh seed per launch
    engine::ui::SafeInsets safeArea;  // --safe-area: a phone's insets (a desktop window has none)
};
int Play(const CommonOptions& options, const PlayOptions& play);

struct SimulateOptions {
    int matches = 10;                     // per level played
    std::optional<int> level;             // counted from 0; none: every level
    int jobs = 0;                         // threads; 0: the machine's cores
    bool json = false;                    // one JSON object per match, then a summary object
    std::string pilot = "scripted";       // "idle" or "scripted"
    std::optional<float> pilotSkill;      // the original scripted pilot's, in (0, 1] (default 1)
    std::string pilotProfile;             // a named player profile (pilot_profile.h); empty: none
    std::optional<std::uint64_t> replay;  // plays only the match with this seed (of a printed line)
    float dt = 1.0f / 60.0f;
    std::string shard;                  // "K/N": plays only shard K of N (see simulate_shard.h); empty: none
    std::optional<int> shards;          // N, where the scheduler gives only K (JOB_COMPLETION_INDEX)
    std::filesystem::path report;       // an HTML page of the results (see html_report.h); empty: none
    std::filesystem::path saveReplays;  // a replay of every match goes here; empty: only of failed ones
};
int Simulate(const CommonOptions& options, const SimulateOptions& simulate);

struct TuneOptions {
    std::filesystem::path target;  // the DifficultyTarget file
    std::optional<int> level;      // counted from 0; none: every level
    int maxMatches = 200;          // per try of a difficulty
    int roundMatches = 20;         // per round of a try (the stopping rule is looked at after each)
    int idleMatches = 20;          // idle matches per level, when the target bounds the idle player's wins
    int jobs = 0;                  // threads; 0: the machine's cores
    bool write = false;            // rewrite the level files in the assets folder
    std::filesystem::path out = "tune-proposal";  // else the changed level files go here
    bool check = false;                           // measure the levels as they are, change nothing
    std::filesystem::path report;                 // an HTML page of the run (see tune_report.h); empty: none
};
int Tune(const CommonOptions& options, const TuneOptions& tune);

struct SoundOptions {
    std::string name;  // "hook_hit" (assets/sounds/hook_hit.json) or a path under the assets folder
    std::filesystem::path out = "sound.wav";
};
// Renders one designed sound to a WAV file (16-bit, mono, 48 kHz).
int Sound(const CommonOptions& options, const SoundOptions& sound);
// The asset path `sound NAME` reads.
std::string SoundPath(const std::string& name);

struct ReplayOptions {
    std::filesystem::path file;
    bool watch = false;  // in a window at normal speed instead of checking headless
};
// Exit 0 when every checkpoint matches, 1 at the first difference (said with its frame), 2 for
// a file that is not a replay, is damaged, or was made by another game version or on other data.
int ReplayCommand(const CommonOptions& options, const ReplayOptions& replay);

struct ClipOptions {
    std::filesystem::path file;
    std::filesystem::path out;
    std::optional<float> from, to;  // seconds into the match; default: 6 s before the best catch
    int width = 480;
    int fps = 15;
    std::filesystem::path font;  // the text's font; empty: the one installed beside the program
};
int Clip(const CommonOptions& options, const ClipOptions& clip);

}  // namespace app
