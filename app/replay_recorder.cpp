/*
 * Turns a running match into a stream of replay records by listening to the world's phases.
 * BeforeLoad seeds the random source and fills the header before the scene is built; OnSceneLoaded
 * then opens the sink and writes the start. In each frame the input phase appends the frame
 * record, catches follow as they happen, and the render phase adds a checkpoint when due, then
 * ends or flushes. Records gather in records_ until Flush frames them as one block. A finished
 * level, an unloading scene and Stop all close the recording through End.
 */
#include "replay_recorder.h"

#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/hook/catch_events.h"
#include "game/match/game_root.h"
#include "session.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstring>
#include <ctime>

namespace app {

ReplayRecorder::ReplayRecorder(engine::World& world) : world_(world) {
    world.System<engine::ui::UiSystem>().SetInputObserver(this);
    // The catch events live as long as the world, as this system does: never unsubscribed.
    world.System<CatchEvents>().Caught.Subscribe(
        [this](engine::SceneObject& thrower, engine::SceneObject& victim) { OnCaught(thrower, victim); });
    pendingPointers_.reserve(256);
    pendingKeys_.reserve(64);
    catches_.reserve(256);
}

ReplayRecorder::~ReplayRecorder() {
    Stop();
    // The UI system may already be gone, or another observer may have taken this one's place;
    // neither must be disturbed.
    if (auto* ui = world_.FindSystem<engine::ui::UiSystem>(); ui && ui->inputObserver() == this)
        ui->SetInputObserver(nullptr);
}

void ReplayRecorder::Attach(Session& session, ReplayRecorderSetup setup) {
    setup_ = std::move(setup);
    records_.reserve(setup_.reserveBytes);
    // The extra bytes leave room for the length and CRC-32 that AppendBlock puts around the
    // records.
    block_.reserve(setup_.reserveBytes + 64);
    session.SetBeforeSceneLoad([this](int buildIndex) { BeforeLoad(buildIndex); });
}

void ReplayRecorder::BeforeLoad(int buildIndex) {
    starting_ = false;
    if (buildIndex != setup_.gameSceneIndex) return;
    // Counts every build of the game scene, even one whose sink turns out null, so the seed index
    // moves on regardless.
    const int match = matches_++;
    header_ = ReplayHeader{};
    header_.seed = setup_.seedFor ? setup_.seedFor(match) : 0;
    // The match's scene is built from this seed: what the world drew before does not matter.
    engine::random::Seed(header_.seed);
    header_.gameVersion = GA_VERSION;
    header_.dataHash = setup_.dataHash;
    header_.platform = ReplayPlatform();
    header_.buildFlags = ReplayBuildFlags();
    header_.debugLevel = GameRoot::currentDebugLevel();
    header_.sceneIndex = buildIndex;
    if (auto* ui = world_.FindSystem<engine::ui::UiSystem>()) header_.screenSize = ui->screenSize();
    // Taken before the scene is built, because a replay restores this clock and then builds the
    // scene itself.
    const engine::Clock& c = world_.clock();
    header_.clock = {c.time,      c.unscaledTime,   c.frameCount, c.physicsStepCount, c.physicsAccumulator,
                     c.timeScale, c.fixedDeltaTime, c.deltaTime,  c.unscaledDeltaTime};
    header_.recordedAt = static_cast<std::int64_t>(std::time(nullptr));
    if (engine::Preferences* prefs = engine::Services::Find<engine::Preferences>())
        header_.preferences = prefs->Entries();
    starting_ = true;
}

void ReplayRecorder::OnSceneLoaded(int buildIndex) {
    // Only a load that BeforeLoad prepared may start a recording; otherwise the header would not
    // describe this scene.
    if (!starting_ || buildIndex != setup_.gameSceneIndex) return;
    starting_ = false;
    GameRoot* root = GameRoot::Instance();
    // The level can be read only now, since the root belongs to the scene just built.
    header_.level = root ? root->CurrentLevel() : 0;
    sink_ = setup_.openSink ? setup_.openSink(header_) : nullptr;
    if (!sink_) return;
    block_.clear();
    WriteReplayStart(header_, block_);
    sink_->Write(block_);
    records_.clear();
    catches_.clear();
    pendingPointers_.clear();
    pendingKeys_.clear();
    recording_ = true;
    finished_ = false;
    frames_ = 0;
    lastPlayerScore_ = 0;
    // Frames store only changes, so the comparison starts from the values in the header. Anything
    // that changed while the scene was built shows up in the first frame record.
    lastDt_ = header_.clock.unscaledDeltaTime;
    lastTimeScale_ = header_.clock.timeScale;
    lastScreen_ = header_.screenSize;
    startTime_ = world_.clock().time;
    lastWrite_ = world_.clock().unscaledTime;
    lastCheckpointSecond_ = 0;
    lastCheckpointFrame_ = 0;
    if (root) {
        root_ = engine::HandleTo(*root);
        // Only notes the result. OnRenderPhase ends the recording, so catches and the checkpoint
        // of the same frame still come before the end record.
        finishedListener_ = root->LevelFinished.Subscribe([this](bool won, std::int32_t place, std::int32_t) {
            finished_ = true;
            won_ = won;
            place_ = place;
        });
    }
}

// The file keeps the engine's phases by number.
static_assert(int(ReplayPointerPhase::Down) == int(engine::PointerPhase::Down) &&
                  int(ReplayPointerPhase::Move) == int(engine::PointerPhase::Move) &&
                  int(ReplayPointerPhase::Up) == int(engine::PointerPhase::Up),
              "a replay's pointer phases are cast to and from the engine's");

// Events wait here until the next input phase, which stores them with the frame they are about to
// reach.
void ReplayRecorder::OnPointerPosted(const engine::PointerInput& input) {
    pendingPointers_.push_back(
        {static_cast<ReplayPointerPhase>(input.phase), static_cast<std::int16_t>(input.pointerId), input.position});
}

void ReplayRecorder::OnKeyPosted(char key) { pendingKeys_.push_back(key); }

void ReplayRecorder::OnInputPhase() {
    // Input posted outside a match is dropped, or it would turn up in the first frame of the next
    // one.
    if (!recording_) {
        pendingPointers_.clear();
        pendingKeys_.clear();
        return;
    }
    const engine::Clock& c = world_.clock();
    const glm::vec2 screen = world_.System<engine::ui::UiSystem>().screenSize();
    std::uint8_t tag = 0;
    // Compares bits rather than values, so even 0.0 against -0.0 counts as a change and playback
    // gets the exact length.
    if (std::memcmp(&c.unscaledDeltaTime, &lastDt_, sizeof lastDt_) != 0) tag |= kFrameHasDt;
    if (c.timeScale != lastTimeScale_) tag |= kFrameHasTimeScale;
    if (screen != lastScreen_) tag |= kFrameHasScreen;
    if (!pendingPointers_.empty()) tag |= kFrameHasPointers;
    if (!pendingKeys_.empty()) tag |= kFrameHasKeys;
    ReplayWriter w(records_);
    // The tag is written even when it is 0, so a steady frame costs one byte. A new dt with two
    // pointer events gives tag 1 + 8 = 9 and 1 + 4 + 2 + 2 * 11 = 29 bytes.
    w.U8(tag);
    if (tag & kFrameHasDt) w.F32(lastDt_ = c.unscaledDeltaTime);
    if (tag & kFrameHasTimeScale) w.F32(lastTimeScale_ = c.timeScale);
    if (tag & kFrameHasScreen) {
        w.F32(screen.x);
        w.F32(screen.y);
        lastScreen_ = screen;
    }
    if (tag & kFrameHasPointers) {
        // The count is stored in 16 bits, so at most 65535 events go into one frame; the rest are
        // cleared below.
        const std::size_t n = std::min<std::size_t>(pendingPointers_.size(), 0xFFFF);
        w.U16(static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const ReplayPointer& p = pendingPointers_[i];
            w.U8(static_cast<std::uint8_t>(p.phase));
            // The cast keeps the bit pattern of negative ids: -1 is stored as 0xFFFF.
            w.U16(static_cast<std::uint16_t>(p.pointerId));
            w.F32(p.position.x);
            w.F32(p.position.y);
        }
    }
    if (tag & kFrameHasKeys) {
        const std::size_t n = std::min<std::size_t>(pendingKeys_.size(), 0xFFFF);
        w.U16(static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) w.U8(static_cast<std::uint8_t>(pendingKeys_[i]) & 0x7F);
    }
    pendingPointers_.clear();
    pendingKeys_.clear();
    // From here until the next input phase frames_ is the 1-based number of the frame under way,
    // which catches and checkpoints carry.
    ++frames_;
}

void ReplayRecorder::OnCaught(engine::SceneObject& thrower, engine::SceneObject& victim) {
    if (!recording_ || frames_ == 0) return;
    (void)checkpoints_.Take(frames_, 0.0);  // follows the root's characters
    // The indices are valid only after the Take above has refreshed the character list; a negative
    // one means the object is not in it.
    const int t = checkpoints_.IndexOf(thrower), v = checkpoints_.IndexOf(victim);
    if (t < 0 || v < 0) return;
    ReplayCatch c;
    c.frame = frames_;
    c.thrower = static_cast<std::uint8_t>(t);
    c.victim = static_cast<std::uint8_t>(v);
    c.distance = glm::distance(thrower.placement().position(), victim.placement().position());
    c.byPlayer = t == checkpoints_.playerIndex();
    catches_.push_back(c);
    ReplayWriter w(records_);
    WriteCatch(c, w);
}

void ReplayRecorder::Checkpoint() {
    const ReplayCheckpoint c = checkpoints_.Take(frames_, world_.clock().time - startTime_);
    ReplayWriter w(records_);
    WriteCheckpoint(c, w);
    lastCheckpointFrame_ = frames_;
    // Remembers the score for the end record, which may be written when the characters can no
    // longer be read.
    const int player = checkpoints_.playerIndex();
    if (player >= 0 && player < c.characterCount)
        lastPlayerScore_ = c.characters[static_cast<std::size_t>(player)].score;
}

void ReplayRecorder::OnRenderPhase() {
    if (!recording_ || frames_ == 0) return;
    const auto second = static_cast<std::int64_t>(std::floor(world_.clock().time - startTime_));
    // A frame that crosses several seconds gets one checkpoint: going from 2.9 to 5.1 writes one
    // and moves the mark from 2 to 5.
    if (second > lastCheckpointSecond_) {
        lastCheckpointSecond_ = second;
        Checkpoint();
    }
    if (finished_) {
        End(true);
        return;
    }
    // Unscaled time keeps the writes coming while the time scale is 0.
    if (world_.clock().unscaledTime - lastWrite_ >= setup_.writeEverySeconds) Flush();
}

void ReplayRecorder::Flush() {
    lastWrite_ = world_.clock().unscaledTime;
    if (records_.empty() || !sink_) return;
    block_.clear();
    AppendBlock(records_, block_);
    // clear keeps the reserved capacity, so refilling the buffer needs no new allocation up to
    // that size.
    records_.clear();
    sink_->Write(block_);
}

void ReplayRecorder::OnSceneUnloading() {
    if (recording_) End(false);
}

void ReplayRecorder::Stop() {
    if (recording_) End(false);
}

void ReplayRecorder::End(bool finished) {
    // Cleared first, so a later Stop or scene unload does not end the same recording again.
    recording_ = false;
    // The last frame's state, while the match is still there to read (not at teardown).
    if (frames_ > 0 && lastCheckpointFrame_ != frames_ && root_.get()) Checkpoint();
    ReplayEnd end;
    end.frames = frames_;
    end.finished = finished;
    // won_ and place_ can still hold an earlier match's result, so they count only when this one
    // finished.
    end.won = finished && won_;
    end.place = static_cast<std::int16_t>(finished ? place_ : 0);
    end.playerScore = static_cast<std::int16_t>(lastPlayerScore_);
    ReplayWriter w(records_);
    WriteEnd(end, w);
    // Writes what is left whatever the interval, since the sink is closed right after.
    Flush();
    if (GameRoot* root = root_.get()) root->LevelFinished.Unsubscribe(finishedListener_);
    root_ = {};
    // Moving the sink out leaves sink_ null before Close runs, and the sink is destroyed when this
    // method returns.
    std::unique_ptr<ReplaySink> sink = std::move(sink_);
    if (sink) sink->Close(header_, end);
}

}  // namespace app
