#pragma once
// One simulated match, headless, as the program plays it: a fresh session on the designer data
// (its own device folder, so every match starts from a new install), the start-up scene, then the
// game scene of the chosen level, the player driven by a pilot through the joystick, every frame
// checked by a MatchWatch, until the level finishes.
//
// Everything the match depends on comes from its seed (the random source of its world and the
// pilot's) and everything it changes belongs to its world, so the same seed gives the same result
// in any thread, and matches stepped in turn on one thread play as they do alone.

#include "commands.h"
#include "engine/core/result.h"
#include "match_watch.h"
#include "pilot.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameRoot;

namespace app {

class Session;

struct MatchResult {
    int level = 0;  // counted from 0, as stored on the device
    std::uint64_t seed = 0;
    std::string failure;  // a broken invariant or a match that never ended; empty when it played out
    bool won = false;
    int place = 0;            // the player's, 1 = first
    int playerSideScore = 0;  // the player and the allies
    int enemyScore = 0;
    int knockOuts = 0;
    double seconds = 0.0;             // from the countdown's end to the level's end
    double firstScoreSeconds = -1.0;  // from the countdown's end; negative when nobody scored
    bool stopped = false;             // the run was asked to stop before this match ended: no result
    std::string replayFile;           // where its replay was written; empty: nowhere
};

struct MatchSetup {
    CommonOptions common;  // assets; `seed` and `dataDir` are set per match
    PilotKind pilot = PilotKind::Scripted;
    PilotFigures pilotFigures;                    // how the scripted pilot plays (pilot_profile.h)
    std::string pilotName = "scripted, skill 1";  // who played, for the summary: a profile, "idle", ...
    float dt = 1.0f / 60.0f;                      // seconds per frame
    double maxSeconds = 600.0;                    // of game time before a match counts as never ending
    bool checkInvariants = true;                  // off only to measure the game's own frames
    std::optional<float> difficulty;              // replaces the played level's Difficulty (what `tune` tries)
    // Asked once per frame and before each match: true ends the run there (a stop signal).
    std::function<bool()> stopRequested;
    // Replays: every match is recorded in memory; it is written into `saveReplays` (when set),
    // and a failed match's into `failedReplays` (when set). File names: level<L>-<seed>.replay.
    std::filesystem::path saveReplays;
    std::filesystem::path failedReplays;
    std::string dataHash;  // DesignerDataHash of the assets; empty: worked out per match
};

// A match under way, frame by frame (benchmarks step it; PlayMatch plays it out). The device
// folder `dataDir` is emptied first (and left for the next match). Types must be registered and
// the log silenced by the caller.
class SimulatedMatch {
  public:
    SimulatedMatch(const MatchSetup& setup, int level, std::uint64_t seed, const std::filesystem::path& dataDir);
    ~SimulatedMatch();
    SimulatedMatch(const SimulatedMatch&) = delete;
    SimulatedMatch& operator=(const SimulatedMatch&) = delete;

    // One frame: the pilot, the world's tick, the invariants. False once the match is over
    // (finished, failed, or out of time); nothing more happens then.
    bool Step();
    MatchResult result() const;
    engine::World* world();  // none when the session could not be opened
    const MatchWatch& watch() const { return *watch_; }
    Session* session() { return session_.get(); }
    // The replay recorded so far (complete once Step returned false and the match finished).
    const std::vector<std::uint8_t>& replayBytes() const { return replayBytes_; }
    // Ends the recording and writes it where the setup says; the result names the file.
    void SaveReplay();

  private:
    void Fail(std::string why);

    MatchSetup setup_;
    MatchResult result_;
    bool finished_ = false;  // before the session: its game root's event refers to it
    bool over_ = false;
    std::unique_ptr<Pilot> pilot_;
    std::unique_ptr<MatchWatch> watch_;
    std::vector<std::uint8_t> replayBytes_;  // before the session: its recorder writes here to the end
    std::unique_ptr<Session> session_;
    GameRoot* watchedRoot_ = nullptr;
};

// The number of levels of the designer data under `assetsDir`, checked in full like every run:
// the error holds every error line, one per line.
engine::Result<int> CountLevels(const std::filesystem::path& assetsDir);

// Plays level `level` with `seed` to its end (see SimulatedMatch).
MatchResult PlayMatch(const MatchSetup& setup, int level, std::uint64_t seed, const std::filesystem::path& dataDir);

struct MatchPlan {
    int level = 0;
    std::uint64_t seed = 0;
};
// The seed of match `index` of a run seeded with `runSeed`: well spread, the same on every machine.
std::uint64_t MatchSeed(std::uint64_t runSeed, std::uint64_t index);

// Plays every planned match in `jobs` threads of this process, one world per thread; each thread
// has its own device folder under `dataRoot` (removed at the end). `done` is called on the
// calling thread for each result in plan order, as soon as it and those before it are in.
// The results do not depend on `jobs`. When `setup.stopRequested` answers true, matches under
// way end at their next frame and no more start: the results are those reported, in plan order,
// up to the first match that did not finish.
std::vector<MatchResult> PlayMatches(const MatchSetup& setup, const std::vector<MatchPlan>& plan, int jobs,
                                     const std::filesystem::path& dataRoot,
                                     const std::function<void(std::size_t index, const MatchResult&)>& done = {});

}  // namespace app
