// Replays of the shipped game: the size of a recorded match per minute of play, how fast a
// replay is played again and checked headless on one thread (as a multiple of real time), and
// how long a clip of 6 s at 480 px wide and 15 frames a second takes to re-simulate, draw on
// Mesa's software rasteriser and encode (run with LP_NUM_THREADS=1 and one core, taskset -c 0,
// for the one-core figure).

#include "clip.h"
#include "engine/core/log.h"
#include "register_types.h"
#include "replay_format.h"
#include "replay_run.h"
#include "simulated_match.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kStandardLevel = 3;  // the shipped level 3, as match_bench plays it

std::filesystem::path Scratch(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("ga-replay-bench-") + name + std::to_string(::getpid()));
}

app::CommonOptions Shipped() {
    app::CommonOptions options;
    options.assetsDir = GA_ASSETS_DIR;
    options.offline = true;
    return options;
}

// A match of the standard level played by the scripted pilot, as simulate records it.
const app::Replay& RecordedMatch() {
    static const app::Replay replay = [] {
        RegisterAllTypes(engine::data::Registry::Global());
        engine::log::SetSilent(true);
        app::MatchSetup setup;
        setup.common = Shipped();
        app::SimulatedMatch match(setup, kStandardLevel, 12345, Scratch("record"));
        while (match.Step()) {
        }
        auto parsed = app::ParseReplay(match.replayBytes(), "bench.replay");
        if (!parsed) std::abort();
        return parsed.value();
    }();
    return replay;
}

void BM_ReplayFileSize(benchmark::State& state) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    std::size_t bytes = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        app::MatchSetup setup;
        setup.common = Shipped();
        app::SimulatedMatch match(setup, kStandardLevel, 12345, Scratch("size"));
        while (match.Step()) {
        }
        bytes = match.replayBytes().size();
        auto parsed = app::ParseReplay(match.replayBytes(), "bench.replay");
        seconds = parsed ? parsed.value().seconds() : 0.0;
    }
    state.counters["KB_per_minute"] = seconds > 0 ? static_cast<double>(bytes) / 1000.0 / (seconds / 60.0) : 0.0;
    state.counters["match_seconds"] = seconds;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReplayFileSize)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReplaySpeed(benchmark::State& state) {
    const app::Replay& replay = RecordedMatch();
    double played = 0.0;
    for (auto _ : state) {
        // The frames are measured; loading the designer data for the session is not.
        state.PauseTiming();
        auto run = app::ReplayRun::Open(Shipped(), replay, Scratch("speed"));
        if (!run) std::abort();
        state.ResumeTiming();
        while (run.value()->Step()) {
        }
        if (run.value()->mismatch()) state.SkipWithError(run.value()->mismatch()->c_str());
        played += run.value()->seconds();
    }
    // Game seconds played and checked per second: the multiple of real time.
    state.counters["x_real_time"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    std::filesystem::remove_all(Scratch("speed"));
}
// Timed on the thread's CPU clock: the one-core figure even on a busy machine.
BENCHMARK(BM_ReplaySpeed)->Unit(benchmark::kMillisecond);

void BM_ClipEncoding(benchmark::State& state) {
    const app::Replay& replay = RecordedMatch();
    app::ClipOptions clip;
    clip.out = Scratch("clip").string() + ".gif";
    clip.font = GA_TEST_FONT;
    for (auto _ : state) {
        auto made = app::MakeClip(Shipped(), replay, clip);
        if (!made) {
            state.SkipWithError(made.error().message.c_str());
            break;
        }
        state.counters["frames"] = made.value().frames;
    }
    std::filesystem::remove(clip.out);
}
BENCHMARK(BM_ClipEncoding)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
