// `simulate`: whole matches headless, in threads, for designers. See commands.h and README.

#include "commands.h"
#include "data_hash.h"
#include "engine/core/log.h"
#include "html_report.h"
#include "simulate_report.h"
#include "simulate_shard.h"
#include "simulated_match.h"
#include "stop_signal.h"

#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace app {
namespace {

// "[#####.......]  37/100 matches" on standard error, redrawn in place.
void DrawProgress(std::size_t done, std::size_t total) {
    // Multiplies before dividing, as the integer division would otherwise give 0 until the end: 37
    // of 100 gives 37 * 30 / 100 = 11 marks and 19 dots. A total of 0 draws a full bar instead of
    // dividing by zero.
    constexpr int kWidth = 30;
    const int filled = total ? static_cast<int>(done * kWidth / total) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu matches", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

// Text beyond 127 characters is cut off; the callers here format single numbers.
std::string Format(const char* format, auto... args) {
    char text[128];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

// Settles every option before the first match is played, then plays the plan and prints each
// result as it is handed over. Standard output carries only results, so it can be piped or merged;
// messages and the progress bar go to standard error.
int Simulate(const CommonOptions& options, const SimulateOptions& simulate) {
    // The levels there are, from the designer data (checked in full, like every run).
    const auto levels = CountLevels(options.assetsDir);
    if (!levels) {
        std::fprintf(stderr, "%s\n", levels.error().message.c_str());
        return kExitBadInput;
    }
    const int levelCount = levels.value();
    if (simulate.level && *simulate.level >= levelCount) {
        std::fprintf(stderr, "simulate: --level: expected a level from 0 to %d, got %d\n", levelCount - 1,
                     *simulate.level);
        return kExitBadInput;
    }

    // A seed does not say which level it was played on, and the plan below needs both.
    if (simulate.replay && !simulate.level) {
        std::fprintf(stderr, "simulate: --replay: expected --level too (the level of the line to replay)\n");
        return kExitBadInput;
    }
    // The shard this process plays: --shard K/N, else the scheduler's (said on standard error).
    std::optional<Shard> shard;
    // An explicit --shard takes precedence: the environment is then not consulted at all.
    if (!simulate.shard.empty()) {
        auto parsed = ParseShard(simulate.shard);
        if (!parsed) {
            std::fprintf(stderr, "simulate: --shard: %s\n", parsed.error().message.c_str());
            return kExitBadInput;
        }
        shard = *parsed;
    } else {
        // Three outcomes: an error, a shard, or success with no shard found. The last is normal
        // for a plain run but refused when --shards was given, since each worker would otherwise
        // play the whole run.
        auto scheduled = ShardFromEnvironment(simulate.shards);
        if (!scheduled) {
            std::fprintf(stderr, "simulate: %s\n", scheduled.error().message.c_str());
            return kExitBadInput;
        }
        if (*scheduled) {
            shard = (*scheduled)->shard;
            std::fprintf(stderr, "simulate: shard %d/%d (from %s)\n", shard->index, shard->count,
                         (*scheduled)->from.c_str());
        } else if (simulate.shards) {
            std::fprintf(stderr,
                         "simulate: --shards: expected JOB_COMPLETION_INDEX in the environment (or use "
                         "--shard K/N)\n");
            return kExitBadInput;
        }
    }
    if (shard && !simulate.report.empty()) {
        std::fprintf(stderr,
                     "simulate: --report: a shard holds part of a run; report the merge (simulate merge "
                     "--report FILE)\n");
        return kExitBadInput;
    }
    if (shard && simulate.replay) {
        std::fprintf(stderr, "simulate: --replay plays one match: it cannot be split into shards\n");
        return kExitBadInput;
    }

    // The plan: match k of each level keeps its seed whatever the shard; a shard plays its share.
    std::vector<MatchPlan> plan;
    std::vector<std::size_t> planIndex;  // each planned match's place in the whole run
    // A replay leaves planIndex empty. That holds because planIndex is read only for shards, and a
    // shard with --replay was refused above.
    if (simulate.replay) plan.push_back({*simulate.level, *simulate.replay});
    const int first = simulate.level ? *simulate.level : 0;
    const int last = simulate.level ? *simulate.level : levelCount - 1;
    std::size_t index = 0;
    // The index advances for matches this shard skips as well, which is what keeps seeds equal
    // across shards. With two levels of 10 matches, k = 3 of the second level has index 13 in each
    // shard. It counts from the first level of this run, so with --level the same k = 3 has index
    // 3.
    for (int level = first; level <= last && !simulate.replay; ++level)
        for (int k = 0; k < simulate.matches; ++k, ++index)
            if (!shard || InShard(*shard, k)) {
                plan.push_back({level, MatchSeed(options.seed, static_cast<std::uint64_t>(index))});
                planIndex.push_back(index);
            }

    MatchSetup setup;
    setup.common = options;
    setup.common.offline = true;  // the loading screen does not wait for ads: nothing is shown
    setup.pilot = simulate.pilot == "idle" ? PilotKind::Idle : PilotKind::Scripted;
    // A named profile takes precedence over --pilot-skill, which is read only in the other branch
    // and counts as 1 when left out.
    if (!simulate.pilotProfile.empty()) {
        const auto figures = FiguresForProfile(simulate.pilotProfile);
        if (!figures) {
            std::fprintf(stderr, "simulate: --pilot-profile: expected one of %s, got \"%s\"\n", kPilotProfileNames,
                         simulate.pilotProfile.c_str());
            return kExitBadInput;
        }
        setup.pilotFigures = *figures;
        setup.pilotName = simulate.pilotProfile;
    } else {
        setup.pilotFigures = FiguresForSkill(simulate.pilotSkill.value_or(1.0f));
        char name[32];
        std::snprintf(name, sizeof name, "scripted, skill %g", static_cast<double>(simulate.pilotSkill.value_or(1.0f)));
        setup.pilotName = name;
    }
    // Comes after both branches because each sets a name that would be wrong for a pilot that does
    // not play.
    if (setup.pilot == PilotKind::Idle) setup.pilotName = "idle";

    if (shard) {
        // Hashed before anything is printed, so a failure here leaves no header behind on standard
        // output.
        const auto dataHash = DesignerDataHash(options.assetsDir);
        if (!dataHash) {
            std::fprintf(stderr, "simulate: %s\n", dataHash.error().message.c_str());
            return kExitRuntime;
        }
        // The header is the first line of a shard's output, ahead of its match lines, and records
        // the seed, data and pilot the shard was played with.
        nlohmann::ordered_json header;
        header["format"] = kShardFormat;
        header["format_version"] = kShardFormatVersion;
        header["game_version"] = GA_VERSION;
        header["data_hash"] = *dataHash;
        header["seed"] = options.seed;
        // A JSON reader that holds numbers as doubles rounds integers above 2^53; the text keeps
        // each digit of the seed.
        header["seed_text"] = std::to_string(options.seed);
        header["shard"] = shard->index;
        header["shards"] = shard->count;
        header["matches_per_level"] = simulate.matches;
        header["levels"] = nlohmann::ordered_json::array();
        // Lists the levels of the whole run, not just those with matches in this shard.
        for (int level = first; level <= last; ++level) header["levels"].push_back(level);
        header["pilot"] = simulate.pilot;
        header["pilot_skill"] = simulate.pilotSkill.value_or(1.0f);
        header["pilot_profile"] = simulate.pilotProfile;
        header["pilot_name"] = setup.pilotName;
        header["dt"] = simulate.dt;
        std::printf("%s\n", header.dump().c_str());
    }

    setup.dt = simulate.dt;
    setup.saveReplays = simulate.saveReplays;
    // Without --save-replays, replays of failed matches go to this folder under the working
    // directory.
    setup.failedReplays =
        simulate.saveReplays.empty() ? std::filesystem::path("simulate-replays") : simulate.saveReplays;
    // Outside a shard a failed hash does not stop the run; the setup simply keeps its initial
    // value.
    if (const auto hashed = DesignerDataHash(options.assetsDir)) setup.dataHash = hashed.value();
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one job.
    const int jobs =
        simulate.jobs > 0 ? simulate.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The bar relies on terminal control codes, so it is left out when standard error goes to a
    // file or pipe.
    const bool progress = ::isatty(::fileno(stderr)) != 0;

    // Ctrl+C or SIGTERM ends the run at the next frame: what finished is reported, the
    // temporary devices are removed, and the exit code says which signal ended it.
    InstallStopSignals();
    setup.stopRequested = [] { return StopRequested(); };

    engine::log::SetSilent(true);  // the game's own lines (state machines, analytics) are not the report
    // Named by process id, so that simulations running side by side keep their temporary devices
    // apart.
    const auto dataRoot = std::filesystem::temp_directory_path() / ("ga-simulate-" + std::to_string(::getpid()));
    // `at` is the match's place in this process's plan, which planIndex turns into its place in
    // the whole run: a shard whose first planned match is number 4 of the run writes 4 for at = 0.
    // The bar takes at + 1 as the number done, so it relies on results arriving in plan order.
    const auto results = PlayMatches(setup, plan, jobs, dataRoot, [&](std::size_t at, const MatchResult& r) {
        // Returns to the start of the row and erases the bar, so that the result line does not
        // land on the end of it; the bar is drawn again afterwards.
        if (progress) std::fprintf(stderr, "\r\033[K");
        const std::string line = shard ? ShardMatchLine(planIndex[at], r) : simulate.json ? MatchJson(r) : MatchLine(r);
        std::printf("%s\n", line.c_str());
        // Piped output is normally buffered in blocks; flushing lets a reader see each match as it
        // is reported.
        std::fflush(stdout);
        if (!r.failure.empty() && !r.replayFile.empty())
            std::fprintf(stderr, "simulate: the failed match's replay: %s\n", r.replayFile.c_str());
        if (progress) DrawProgress(at + 1, plan.size());
    });
    engine::log::SetSilent(false);

    // Also reached after a stop signal, in which case the page covers the matches that finished.
    if (!simulate.report.empty()) {
        ReportHeader page;
        page.title = "Simulation report";
        const auto dataHash = DesignerDataHash(options.assetsDir);
        char when[32] = "";
        const std::time_t now = std::time(nullptr);
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
        // If the data cannot be hashed, the page shows the error text in place of the hash.
        page.facts = {{"game version", GA_VERSION},
                      {"designer data", dataHash ? *dataHash : dataHash.error().message},
                      {"seed", std::to_string(options.seed)},
                      {"matches per level", std::to_string(simulate.matches)},
                      {"pilot", simulate.pilot},
                      {"pilot skill", Format("%g", static_cast<double>(simulate.pilotSkill.value_or(1.0f)))},
                      {"seconds per frame", Format("%g", simulate.dt)},
                      {"date", when}};
        if (auto error = WriteHtmlReport(simulate.report, HtmlReport(page, {{setup.pilotName, results}}))) {
            std::fprintf(stderr, "simulate: --report: %s\n", error->c_str());
            return kExitRuntime;
        }
    }
    // EndOfRun both prints the summary and chooses the exit code, so a shard skips it and works
    // out its own code below.
    const int code = shard ? kExitOk : EndOfRun(results, simulate.json, setup.pilotName);
    std::fflush(stdout);
    std::size_t failed = 0;
    for (const MatchResult& r : results) failed += !r.failure.empty();
    // A shard's summary is the merge's to print; its failures still fail it.
    if (shard && failed > 0)
        std::fprintf(stderr, "simulate: %zu of %zu matches of this shard failed\n", failed, results.size());
    // Tested before the other codes are returned, so a stopped run reports the signal even if some
    // matches failed.
    if (const int signal = StopSignal()) {
        std::fprintf(stderr, "\nsimulate: stopped by %s after %zu of %zu matches\n",
                     signal == SIGINT ? "SIGINT" : "SIGTERM", results.size(), plan.size());
        return 128 + signal;  // 130 for SIGINT, 143 for SIGTERM, as shells report a signal
    }
    if (!shard) return code;
    return failed > 0 ? kExitRuntime : kExitOk;
}

}  // namespace app
