#pragma once
// CueQueue: the world's list of sound cues posted during a frame (cue.h). In the render phase
// (the last of the frame) the cues go to the sink, if one is attached (the program's sound
// player), and the list empties; the sink also hears when game time stops and goes on. Without a sink (every headless
// command, most tests) cues are dropped; a world that never made a CueQueue does not even build them (PostCue below).
//
// Posting allocates nothing: the list has a fixed capacity per frame, and cues beyond it are
// dropped (a frame never asks for that many sounds in play).

#include "engine/audio/cue.h"
#include "engine/core/world_system.h"

#include <array>
#include <cstddef>
#include <span>

namespace engine {
class World;
}

namespace engine::audio {

class CueSink {
  public:
    virtual ~CueSink() = default;
    // The cues of one frame, in posting order.
    virtual void Deliver(std::span<const Cue> cues) = 0;
    // The scene is going away: loops its components held must stop.
    virtual void StopLoops() = 0;
    // Game time stopped (a pause, a focus loss) or goes on again: what plays falls silent
    // meanwhile (a drag loop would otherwise go round for the whole pause).
    virtual void SetPaused(bool paused) = 0;
};

class CueQueue : public WorldSystem {
  public:
    static constexpr std::size_t kCapacity = 64;

    explicit CueQueue(World& world) : world_(world) {}

    void Post(const Cue& cue) {
        if (count_ < kCapacity) cues_[count_++] = cue;
    }
    // What was posted in this frame so far (tests look at it).
    std::span<const Cue> pending() const { return {cues_.data(), count_}; }

    void SetSink(CueSink* sink) { sink_ = sink; }

    void OnRenderPhase() override;
    void OnSceneUnloading() override;

  private:
    std::array<Cue, kCapacity> cues_{};
    std::size_t count_ = 0;
    CueSink* sink_ = nullptr;
    World& world_;
    bool paused_ = false;
};

// Posts to the world's queue when it has one (else does nothing); a binding without a sound or
// pulse is skipped.
void PostCue(World& world, const Cue& cue);

}  // namespace engine::audio
