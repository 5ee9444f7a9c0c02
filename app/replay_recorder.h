#pragma once
// ReplayRecorder: records every match a world plays. Each build of the game scene starts a
// recording: the random source is seeded for the match (so that the scene is built from a seed
// the file names), the clock, the screen, the device's preferences and the debug level are
// noted, and from the next frame on each frame's length, time scale (pause and focus) and the
// input that reached the game from outside (pointer events and keys, engine/ui/ui_system.h) are
// appended, with a checkpoint after every second of game time, a mark for every catch and, when
// the level finishes or the scene goes, an end record.
//
// Records go into a buffer reserved at the start; whole blocks are handed to the match's sink at
// most once per `writeEverySeconds` of unscaled time and at the end, so a steady frame makes no
// heap allocation and no system call.

#include "engine/core/handle.h"
#include "engine/core/world_system.h"
#include "engine/ui/ui_system.h"
#include "replay_checkpoint.h"
#include "replay_format.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class GameRoot;
namespace engine {
class Preferences;
class World;
}  // namespace engine

namespace app {

class Session;

// Where one recording's bytes go.
class ReplaySink {
  public:
    virtual ~ReplaySink() = default;
    // The next bytes of the file: its start, then whole blocks.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    // The recording is over; everything was written.
    virtual void Close(const ReplayHeader& header, const ReplayEnd& end) = 0;
};

// Keeps the whole file in memory (simulate decides at the end whether to write it).
class MemoryReplaySink final : public ReplaySink {
  public:
    explicit MemoryReplaySink(std::vector<std::uint8_t>& out) : out_(out) {}
    void Write(std::span<const std::uint8_t> bytes) override { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    void Close(const ReplayHeader&, const ReplayEnd&) override {}

  private:
    std::vector<std::uint8_t>& out_;
};

struct ReplayRecorderSetup {
    std::string dataHash;    // DesignerDataHash of the session's assets
    int gameSceneIndex = 1;  // the build index whose loads are matches
    // The seed of the n-th match recorded (n from 0).
    std::function<std::uint64_t(int match)> seedFor;
    // The sink of a match starting with `header`; null: that match is not kept.
    std::function<std::unique_ptr<ReplaySink>(const ReplayHeader& header)> openSink;
    double writeEverySeconds = 1.0;         // unscaled game seconds between writes
    std::size_t reserveBytes = 256 * 1024;  // records buffered between writes, reserved at the start
};

class ReplayRecorder final : public engine::WorldSystem, public engine::ui::InputObserver {
  public:
    explicit ReplayRecorder(engine::World& world);
    ~ReplayRecorder() override;  // a recording under way ends unfinished

    // Records every later build of the game scene of `session` (whose world is this one).
    void Attach(Session& session, ReplayRecorderSetup setup);
    // Ends the recording under way as unfinished (the program is closing).
    void Stop();

    bool recording() const { return recording_; }
    std::uint32_t frames() const { return frames_; }
    const ReplayHeader& header() const { return header_; }
    const std::vector<ReplayCatch>& catches() const { return catches_; }

    void OnInputPhase() override;
    void OnRenderPhase() override;
    void OnSceneUnloading() override;
    void OnSceneLoaded(int buildIndex) override;
    void OnPointerPosted(const engine::PointerInput& input) override;
    void OnKeyPosted(char key) override;

  private:
    void BeforeLoad(int buildIndex);
    void OnCaught(engine::SceneObject& thrower, engine::SceneObject& victim);
    void Checkpoint();
    void Flush();
    void End(bool finished);

    engine::World& world_;
    ReplayRecorderSetup setup_;
    ReplayHeader header_;
    std::unique_ptr<ReplaySink> sink_;
    ReplayCheckpoints checkpoints_;
    std::vector<std::uint8_t> records_;  // since the last write
    std::vector<std::uint8_t> block_;    // the framed block being written
    std::vector<ReplayPointer> pendingPointers_;
    std::vector<char> pendingKeys_;
    std::vector<ReplayCatch> catches_;
    engine::Handle<GameRoot> root_;
    engine::SubscriptionId finishedListener_ = 0;
    int matches_ = 0;
    bool starting_ = false;
    bool recording_ = false;
    bool finished_ = false;
    bool won_ = false;
    int place_ = 0;
    std::uint32_t frames_ = 0;
    float lastDt_ = 0.0f;
    float lastTimeScale_ = 1.0f;
    glm::vec2 lastScreen_{0.0f};
    double startTime_ = 0.0;
    double lastWrite_ = 0.0;
    std::int64_t lastCheckpointSecond_ = 0;
    std::uint32_t lastCheckpointFrame_ = 0;
    int lastPlayerScore_ = 0;
};

}  // namespace app
