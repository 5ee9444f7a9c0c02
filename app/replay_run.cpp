/*
 * Rebuilds a match from a recording's header, then feeds it the recorded frames one by one and
 * checks each against the recording. Open must restore folder, clock, screen and random source
 * before it starts the scene, because scene code may read them from its first moment. Step posts a
 * frame's input and ticks the world; during that tick the catch handler fills liveCatches_, which
 * Compare then checks and empties. All of them count frames by next_, and the first difference,
 * kept in mismatch_, stops further stepping.
 */
#include "replay_run.h"

#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/ui/ui_system.h"
#include "game/hook/catch_events.h"
#include "game/match/game_root.h"
#include "session.h"

#include <glm/geometric.hpp>

#include <cstdio>

namespace app {

// The version is tested first, so a file that fails both tests is refused for its version. The
// scene index is left to Open, which has the build settings at hand.
std::optional<std::string> ReplayFits(const Replay& replay, const std::string& name, const CommonOptions& options,
                                      const std::string& dataHash) {
    const ReplayHeader& h = replay.header;
    if (h.gameVersion != GA_VERSION)
        return name + ": made by game version " + h.gameVersion + "; this is version " + GA_VERSION +
               ", which plays differently";
    if (h.dataHash != dataHash)
        return name + ": recorded on other designer data (fingerprint " + h.dataHash + "; the assets in " +
               options.assetsDir.string() + " give " + dataHash + ")";
    return std::nullopt;
}

// Both the platform and the build flags must be equal for silence; one difference is enough for
// the warning.
std::optional<std::string> ReplayPlatformWarning(const Replay& replay, const std::string& name) {
    const ReplayHeader& h = replay.header;
    if (h.platform == ReplayPlatform() && h.buildFlags == ReplayBuildFlags()) return std::nullopt;
    return name + ": recorded on " + h.platform + " (" + h.buildFlags + "), replayed on " + ReplayPlatform() + " (" +
           ReplayBuildFlags() + "): its floating point may differ";
}

engine::Result<std::unique_ptr<ReplayRun>> ReplayRun::Open(const CommonOptions& common, const Replay& replay,
                                                           const std::filesystem::path& dataDir) {
    const ReplayHeader& h = replay.header;
    std::error_code ec;
    // With an error code passed in, remove_all does not throw, and a folder that does not exist
    // yet is no error.
    std::filesystem::remove_all(dataDir, ec);
    {
        // The device as it was when the match began.
        engine::Preferences prefs(dataDir / "preferences.json");
        // The store lives only in this block, so it is gone before Session::Open is given the same
        // folder.
        for (const auto& [key, value] : h.preferences)
            if (!prefs.SetInt(key, value))
                return engine::Error{"replay: the preferences could not be written in " + dataDir.string()};
    }

    CommonOptions options = common;
    options.seed = h.seed;
    options.dataDir = dataDir;
    options.offline = true;  // nothing in a match waits for the network
    auto opened = Session::Open(options);
    if (!opened) return opened.error();
    // The run keeps a reference to `replay`, so the caller's recording must outlive it. From here
    // on an early return destroys the run, and its destructor quits the world.
    std::unique_ptr<ReplayRun> run(new ReplayRun(replay));
    run->session_ = std::move(opened.value());
    Session& session = *run->session_;
    auto build = session.assets().buildSettings();
    // The index comes from the file and is used as a subscript for Start below. With three scenes,
    // 0 to 2 pass.
    if (!build || h.sceneIndex < 0 || static_cast<std::size_t>(h.sceneIndex) >= build.value()->scenes.size())
        return engine::Error{"replay: the recorded scene (build index " + std::to_string(h.sceneIndex) +
                             ") is not in this build's list of scenes"};
    engine::World& world = session.world();
    // The session's world is new, its game state fresh; only the debug level is the recording's.
    {
        engine::CurrentWorldScope current(world);
        GameRoot::currentDebugLevel() = h.debugLevel;
    }
    engine::Clock& clock = world.clock();
    clock.time = h.clock.time;
    clock.unscaledTime = h.clock.unscaledTime;
    clock.frameCount = h.clock.frameCount;
    clock.physicsStepCount = h.clock.physicsStepCount;
    clock.physicsAccumulator = h.clock.physicsAccumulator;
    clock.timeScale = h.clock.timeScale;
    clock.fixedDeltaTime = h.clock.fixedDeltaTime;
    clock.deltaTime = h.clock.deltaTime;
    clock.unscaledDeltaTime = h.clock.unscaledDeltaTime;
    world.System<engine::ui::UiSystem>().SetScreenSize(h.screenSize);
    ReplayRun* self = run.get();
    // The handler may keep a plain pointer: the run is on the heap, so handing on its unique_ptr
    // does not move it, and it owns the session whose world raises the event.
    world.System<CatchEvents>().Caught.Subscribe([self](engine::SceneObject& thrower, engine::SceneObject& victim) {
        (void)self->checkpoints_.Take(self->next_, 0.0);
        ReplayCatch c;
        c.frame = self->next_;
        const int t = self->checkpoints_.IndexOf(thrower), v = self->checkpoints_.IndexOf(victim);
        // IndexOf answers below zero for an object it does not know; 255 stands for that in the
        // one-byte field.
        c.thrower = static_cast<std::uint8_t>(t < 0 ? 255 : t);
        c.victim = static_cast<std::uint8_t>(v < 0 ? 255 : v);
        c.distance = glm::distance(thrower.placement().position(), victim.placement().position());
        self->liveCatches_.push_back(c);
    });
    // Seeded this late so that random numbers drawn while the session was opened cannot shift the
    // sequence the scene starts with.
    engine::random::Seed(h.seed);
    run->startTime_ = clock.time;
    if (auto started = session.Start(build.value()->scenes[static_cast<std::size_t>(h.sceneIndex)]); !started)
        return started.error();
    return run;
}

ReplayRun::ReplayRun(const Replay& replay) : replay_(replay) {}

// Quit must run here, while all members exist: checkpoints_ and liveCatches_ are destroyed before
// session_, and the catch handler uses both.
ReplayRun::~ReplayRun() {
    if (session_) session_->world().Quit();
}

double ReplayRun::seconds() const { return session_->world().clock().time - startTime_; }

// Uses the frame's own time scale if it has one, since Step sets it before the tick. At 3.0 s, a
// frame of 0.02 s at scale 0.5 gives 3.01.
double ReplayRun::NextSeconds() const {
    if (done()) return seconds();
    const ReplayFrame& f = replay_.frames[next_];
    const float scale = f.timeScale.value_or(session_->world().clock().timeScale);
    return seconds() + static_cast<double>(f.dt * scale);
}

bool ReplayRun::Step() {
    if (mismatch_ || done()) return false;
    const ReplayFrame& f = replay_.frames[next_];
    engine::World& world = session_->world();
    auto& ui = world.System<engine::ui::UiSystem>();
    // Size and time scale come before the input and the tick, so the pointers meet the layout they
    // were recorded on.
    if (f.screenSize) ui.SetScreenSize(*f.screenSize);
    if (f.timeScale) world.clock().timeScale = *f.timeScale;
    for (std::uint32_t i = 0; i < f.pointerCount; ++i) {
        // The pointers of all frames share one array: firstPointer 40 with a count of 3 reads
        // entries 40 to 42, which must exist. Keys work the same way.
        const ReplayPointer& p = replay_.pointers[f.firstPointer + i];
        ui.PostPointer({static_cast<engine::PointerPhase>(p.phase), p.pointerId, p.position});
    }
    for (std::uint32_t i = 0; i < f.keyCount; ++i) ui.PostKeyDown(replay_.keys[f.firstKey + i]);
    // Advanced before the tick, so that a catch in the first frame is numbered 1, the number
    // Compare looks for.
    ++next_;
    world.Tick(f.dt);
    Compare();
    return !mismatch_ && !done();
}

// Walks the recorded catches and checkpoints with two cursors that only move forward, so both
// lists must be sorted by frame. Catches go first, so a wrong catch is reported rather than the
// changed state that follows from it. Only thrower and victim are compared, not the distance.
void ReplayRun::Compare() {
    char when[96];
    std::snprintf(when, sizeof when, "frame %u (%.2f s into the match): ", next_, seconds());
    // Catches of this frame, in the order they happened.
    std::size_t live = 0;
    for (; nextCatch_ < replay_.catches.size() && replay_.catches[nextCatch_].frame == next_; ++nextCatch_, ++live) {
        const ReplayCatch& r = replay_.catches[nextCatch_];
        // If the recording has two catches in this frame and the replay one, the second pass finds
        // live at 1 and reports the missing catch.
        if (live >= liveCatches_.size()) {
            mismatch_ = when + checkpoints_.NameOf(r.thrower) + " caught " + checkpoints_.NameOf(r.victim) +
                        " in the recording, not in the replay";
            return;
        }
        const ReplayCatch& l = liveCatches_[live];
        if (l.thrower != r.thrower || l.victim != r.victim) {
            mismatch_ = when + checkpoints_.NameOf(r.thrower) + " caught " + checkpoints_.NameOf(r.victim) +
                        " in the recording, " + checkpoints_.NameOf(l.thrower) + " caught " +
                        checkpoints_.NameOf(l.victim) + " in the replay";
            return;
        }
    }
    // Every recorded catch of the frame has been paired by now, so entry `live` is the first one
    // the recording lacks.
    if (live < liveCatches_.size()) {
        const ReplayCatch& l = liveCatches_[live];
        mismatch_ = when + checkpoints_.NameOf(l.thrower) + " caught " + checkpoints_.NameOf(l.victim) +
                    " in the replay, not in the recording";
        return;
    }
    liveCatches_.clear();
    for (; nextCheckpoint_ < replay_.checkpoints.size() && replay_.checkpoints[nextCheckpoint_].frame == next_;
         ++nextCheckpoint_) {
        const ReplayCheckpoint now = checkpoints_.Take(next_, seconds());
        if (auto differs = CheckpointDifference(replay_.checkpoints[nextCheckpoint_], now, checkpoints_)) {
            mismatch_ = when + *differs;
            return;
        }
        ++checkpointsMatched_;
    }
}

}  // namespace app
