/*
 * Plays matches headless, one at a time or many across threads. A SimulatedMatch opens its own
 * session in the constructor; each Step then lets the pilot act, ticks the world and checks it,
 * until the level's end, a failure, a stop request or the time limit sets over_. PlayMatch loops
 * over Step, saves the replay and takes the result. PlayMatches hands out plan indices to worker
 * threads through a shared counter, while the calling thread reports results in plan order. What
 * goes wrong in a match travels in MatchResult::failure instead of ending the run.
 */
#include "simulated_match.h"

#include "data_hash.h"
#include "engine/core/random.h"
#include "engine/data/asset_database.h"
#include "game/match/game_root.h"
#include "game/settings/settings.h"
#include "match_watch.h"
#include "replay_recorder.h"
#include "session.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

namespace app {

// Both random sources derive from the one seed; the XOR gives the pilot a different seed from the
// world's, so the two do not draw the same sequence. A step that fails here calls Fail, after
// which Step returns false at once and result() holds the reason.
SimulatedMatch::SimulatedMatch(const MatchSetup& setup, int level, std::uint64_t seed,
                               const std::filesystem::path& dataDir)
    : setup_(setup),
      pilot_(std::make_unique<Pilot>(setup.pilot, seed ^ 0x9e3779b97f4a7c15ull, setup.pilotFigures)),
      watch_(std::make_unique<MatchWatch>()) {
    // Set before anything can fail, so that a failed result still names its match.
    result_.level = level;
    result_.seed = seed;
    std::error_code ec;
    // PlayMatches reuses one folder for all matches of a thread, so what the previous match stored
    // has to go before the session opens. The error_code form reports trouble without throwing.
    std::filesystem::remove_all(dataDir, ec);
    CommonOptions options = setup.common;
    options.seed = seed;
    options.dataDir = dataDir;
    auto opened = Session::Open(options);
    if (!opened) {
        Fail(opened.error().message);
        return;
    }
    session_ = std::move(opened.value());
    // Stored before Start below, so that the level is already chosen when the first scene loads.
    session_->preferences().SetInt("Level", level);
    if (setup.difficulty) {
        // This session's own copy of the designer data: the try changes nothing on disk.
        const auto settings = session_->assets().FindAll<GameSettings>();
        // The order of the tests keeps front() off an empty list and Count() off a null setting.
        // With 20 levels, 19 passes and 20 fails.
        if (settings.empty() || !settings.front()->LevelSettings || level >= settings.front()->LevelSettings->Count()) {
            Fail("no level " + std::to_string(level) + " to set the difficulty of");
            return;
        }
        (*settings.front()->LevelSettings)[level]->Difficulty = *setup.difficulty;
    }
    auto build = session_->assets().buildSettings();
    if (!build || build.value()->scenes.empty()) {
        Fail("build.json: no start-up scene");
        return;
    }
    // Every match is recorded (in memory: whether it is written is known at its end).
    std::string dataHash = setup.dataHash;
    // When hashing fails, the error text takes the place of the hash in the recording, and the
    // match is still played.
    if (dataHash.empty()) {
        const auto hashed = DesignerDataHash(setup.common.assetsDir);
        dataHash = hashed ? hashed.value() : hashed.error().message;
    }
    // Room for 1,048,576 bytes, so that the buffer is seldom reallocated during play; a longer
    // recording grows past it.
    replayBytes_.reserve(1u << 20);
    ReplayRecorderSetup recording;
    recording.dataHash = dataHash;
    // The match's one seed is the answer whatever number is asked about.
    recording.seedFor = [seed](int) { return seed; };
    recording.openSink = [this](const ReplayHeader&) { return std::make_unique<MemoryReplaySink>(replayBytes_); };
    // Attached before Start, so the recorder is in place when the first scene begins.
    session_->world().System<ReplayRecorder>().Attach(*session_, std::move(recording));
    if (auto started = session_->Start(build.value()->scenes.front()); !started) Fail(started.error().message);
}

// Quits the world while the pilot, the watch and the replay buffer still exist. There is no
// session when opening it failed.
SimulatedMatch::~SimulatedMatch() {
    if (session_) session_->world().Quit();
}

// Callers stop after this and Step does nothing once over_ is set, so the first reason is the one
// that is kept.
void SimulatedMatch::Fail(std::string why) {
    result_.failure = std::move(why);
    over_ = true;
}

bool SimulatedMatch::Step() {
    if (over_) return false;
    // A stop is marked apart from a failure: PlayMatches cuts its results at the first stopped
    // match, but keeps failed ones.
    if (setup_.stopRequested && setup_.stopRequested()) {
        result_.stopped = true;
        over_ = true;
        return false;
    }
    engine::World& world = session_->world();
    // Before the tick too: the game root is looked up, and the pilot drives, in this world.
    world.MakeCurrent();
    // The game scene's root appears when the start-up scene has loaded it.
    if (GameRoot* root = GameRoot::Instance(); root && root != watchedRoot_) {
        // Remembering the root makes the subscription happen once per root and not once per frame.
        watchedRoot_ = root;
        // The handler only notes the outcome. Step ends the match after the tick has returned, so
        // the last frame is checked like the others.
        root->LevelFinished.Subscribe([this](bool won, std::int32_t place, std::int32_t) {
            finished_ = true;
            result_.won = won;
            result_.place = place;
        });
    }
    // Before the tick, so that the pilot's input is there for this same frame.
    pilot_->Drive(world, setup_.dt);
    world.Tick(setup_.dt);
    if (setup_.checkInvariants)
        if (auto broken = watch_->Check(world)) {
            // Tested before finished_, so a rule broken in the winning frame still makes the match
            // a failure.
            Fail(*broken);
            return false;
        }
    // Tested before the time limit: a level that finishes in the frame that passes the limit
    // counts as finished.
    if (finished_) {
        over_ = true;
        return false;
    }
    // The limit is on the world's clock and not on real time, so a slow machine does not fail a
    // match.
    if (world.clock().time > setup_.maxSeconds) {
        char text[160];
        std::snprintf(text, sizeof text, "the match did not end within %.0f s of game time (%s)", setup_.maxSeconds,
                      watch_->started() ? "it started" : "it never started: no countdown ended");
        Fail(text);
        return false;
    }
    return true;
}

engine::World* SimulatedMatch::world() { return session_ ? &session_->world() : nullptr; }

// Scores and times are read from the watch at the time of the call, while won and place keep their
// defaults until the level finishes.
MatchResult SimulatedMatch::result() const {
    MatchResult r = result_;
    r.playerSideScore = watch_->Score(true);
    r.enemyScore = watch_->Score(false);
    r.knockOuts = watch_->knockOuts();
    r.seconds = watch_->playedSeconds();
    r.firstScoreSeconds = watch_->firstScoreSeconds();
    return r;
}

engine::Result<int> CountLevels(const std::filesystem::path& assetsDir) {
    engine::data::AssetDatabase db(assetsDir);
    if (const auto errors = db.LoadEverything(); !errors.empty()) {
        std::string text;
        // The separator goes before every line but the first: errors "a" and "b" become "a", a
        // line break, "b".
        for (const auto& e : errors) text += (text.empty() ? "" : "\n") + e;
        return engine::Error{text};
    }
    const auto settings = db.FindAll<GameSettings>();
    if (settings.empty() || !settings.front()->LevelSettings)
        return engine::Error{assetsDir.string() + ": expected a GameSettings asset with LevelSettings"};
    return settings.front()->LevelSettings->Count();
}

void SimulatedMatch::SaveReplay() {
    const bool failed = !result_.failure.empty();
    // saveReplays wins whenever it is set, for failed matches too. With only failedReplays set, a
    // failed match goes there, and one that played out finds an empty path and is not written.
    const std::filesystem::path& dir = failed && setup_.saveReplays.empty() ? setup_.failedReplays : setup_.saveReplays;
    if (dir.empty() || !session_) return;
    // Stopped before the buffer is read, so that the recorder adds nothing after the bytes are
    // written out.
    if (auto* recorder = session_->world().FindSystem<ReplayRecorder>()) recorder->Stop();
    if (replayBytes_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Level 3 with seed 42 gives "level3-42" and the extension.
    const auto file =
        dir / ("level" + std::to_string(result_.level) + "-" + std::to_string(result_.seed) + kReplayExtension);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    const bool written = out && std::fwrite(replayBytes_.data(), 1, replayBytes_.size(), out) == replayBytes_.size();
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
    // write: clearing `out` sends it to the error branch.
    if (out && std::fclose(out) != 0) out = nullptr;
    if (written && out) {
        result_.replayFile = file.string();
    } else {
        std::fprintf(stderr, "simulate: the replay could not be written to %s\n", file.c_str());
    }
}

MatchResult PlayMatch(const MatchSetup& setup, int level, std::uint64_t seed, const std::filesystem::path& dataDir) {
    SimulatedMatch match(setup, level, seed, dataDir);
    while (match.Step()) {
    }
    // Before result(), whose copy would otherwise lack the replay's file name.
    match.SaveReplay();
    return match.result();
}

}  // namespace app

namespace app {

// Unsigned arithmetic wraps, and each step can be undone (the multipliers are odd), so different
// indices of one run give different seeds. The + 1 makes index 0 move away from the run's seed as
// well.
std::uint64_t MatchSeed(std::uint64_t runSeed, std::uint64_t index) {
    // SplitMix64 of the run's seed and the match's index.
    std::uint64_t z = runSeed + 0x9e3779b97f4a7c15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::vector<MatchResult> PlayMatches(const MatchSetup& setup, const std::vector<MatchPlan>& plan, int jobs,
                                     const std::filesystem::path& dataRoot,
                                     const std::function<void(std::size_t, const MatchResult&)>& done) {
    std::vector<MatchResult> results(plan.size());
    // One flag per match, read and written under the mutex together with its result.
    std::vector<char> ready(plan.size(), 0);
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<std::size_t> next{0};
    std::size_t finished = plan.size();
    // No more threads than matches, and at least one: 8 jobs for 3 matches give 3 threads, 0 jobs
    // give 1.
    const int threads = std::max(1, std::min<int>(jobs, static_cast<int>(plan.size())));
    {
        // The threads join when this vector goes at the end of the block. The state they refer to
        // is declared outside it and outlives them.
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                const auto dataDir = dataRoot / ("job-" + std::to_string(t));
                // fetch_add gives each index to exactly one thread; a thread leaves when it draws
                // one past the plan's end.
                for (std::size_t i; (i = next.fetch_add(1)) < plan.size();) {
                    MatchResult r;
                    try {
                        if (setup.stopRequested && setup.stopRequested())
                            r.stopped = true;
                        else
                            r = PlayMatch(setup, plan[i].level, plan[i].seed, dataDir);
                    } catch (const std::exception& e) {  // never out of the thread: the run reports it
                        // PlayMatch returned nothing in this case, so the result is given its
                        // level and seed here.
                        r.level = plan[i].level;
                        r.seed = plan[i].seed;
                        r.failure = std::string("the match stopped on an exception: ") + e.what();
                    }
                    std::lock_guard lock(mutex);
                    results[i] = std::move(r);
                    ready[i] = 1;
                    changed.notify_one();
                }
                std::error_code ec;
                std::filesystem::remove_all(dataDir, ec);
            });
        // Report in plan order while the workers play, up to the first match a stop cut short.
        for (std::size_t reported = 0; reported < plan.size(); ++reported) {
            // The result is copied under the lock and the lock released before `done` runs, so a
            // slow callback does not hold up the workers.
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return ready[reported] != 0; });
            const MatchResult r = results[reported];
            lock.unlock();
            if (r.stopped) {
                finished = reported;
                break;
            }
            if (done) done(reported, r);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataRoot, ec);
    // Later matches are dropped even if they were played: when match 2 of 5 was stopped, the
    // results are those of 0 and 1.
    results.resize(finished);
    return results;
}

}  // namespace app
