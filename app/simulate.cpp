// `simulate`: whole matches headless, in threads, for designers. See commands.h and README.

#include "commands.h"
#include "engine/core/log.h"
#include "simulate_report.h"
#include "simulated_match.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

namespace app {
namespace {

// "[#####.......]  37/100 matches" on standard error, redrawn in place.
void DrawProgress(std::size_t done, std::size_t total) {
    constexpr int kWidth = 30;
    const int filled = total ? static_cast<int>(done * kWidth / total) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu matches", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

}  // namespace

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

    if (simulate.replay && !simulate.level) {
        std::fprintf(stderr, "simulate: --replay: expected --level too (the level of the line to replay)\n");
        return kExitBadInput;
    }
    std::vector<MatchPlan> plan;
    if (simulate.replay) plan.push_back({*simulate.level, *simulate.replay});
    const int first = simulate.level ? *simulate.level : 0;
    const int last = simulate.level ? *simulate.level : levelCount - 1;
    for (int level = first; level <= last && !simulate.replay; ++level)
        for (int k = 0; k < simulate.matches; ++k)
            plan.push_back({level, MatchSeed(options.seed, static_cast<std::uint64_t>(plan.size()))});

    MatchSetup setup;
    setup.common = options;
    setup.common.offline = true;  // the loading screen does not wait for ads: nothing is shown
    setup.pilot = simulate.pilot == "idle" ? PilotKind::Idle : PilotKind::Scripted;
    setup.pilotSkill = simulate.pilotSkill;
    setup.dt = simulate.dt;
    const int jobs =
        simulate.jobs > 0 ? simulate.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const bool progress = ::isatty(::fileno(stderr)) != 0;

    engine::log::SetSilent(true);  // the game's own lines (state machines, analytics) are not the report
    const auto dataRoot = std::filesystem::temp_directory_path() / ("ga-simulate-" + std::to_string(::getpid()));
    int failed = 0;
    const auto results = PlayMatches(setup, plan, jobs, dataRoot, [&](std::size_t index, const MatchResult& r) {
        failed += !r.failure.empty();
        if (progress) std::fprintf(stderr, "\r\033[K");
        std::printf("%s\n", (simulate.json ? MatchJson(r) : MatchLine(r)).c_str());
        std::fflush(stdout);
        if (progress) DrawProgress(index + 1, plan.size());
    });
    engine::log::SetSilent(false);

    const auto summary = Summarise(results);
    std::printf("%s", simulate.json ? (SummaryJson(summary) + "\n").c_str() : ("\n" + SummaryTable(summary)).c_str());
    if (failed > 0) std::fprintf(stderr, "simulate: %d of %zu matches failed\n", failed, results.size());
    return failed > 0 ? kExitRuntime : kExitOk;
}

}  // namespace app
