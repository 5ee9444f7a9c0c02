#pragma once
// Mixer: plays rendered sounds (mono buffers at kSampleRate) on a fixed set of voices into
// interleaved stereo float frames. Two buses, effects and interface, each with its volume, then
// the master volume, mute and a limiter, so that any number of voices stays below -1 dBFS.
//
// Threads: the game thread (one producer) calls Play, Stop, StopAll and the volume setters; the
// audio callback (one consumer) calls Mix. Voice changes travel through a lock-free
// single-producer queue; levels are atomics. Mix never locks, waits or allocates: voices, the
// queue and the scratch buffers are fixed arrays inside the mixer.
//
// When every voice is busy, a new sound takes the quietest voice (the lowest gain; of equal ones
// the oldest). A stopped voice fades out over about 5 ms rather than clicking off. Bus, master
// and mute changes ramp across one mixed block for the same reason.
//
// Sound buffers must outlive every voice playing them: the sound bank is made before the mixer's
// device opens and dropped after it closes.

#include "engine/audio/spsc_queue.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace engine::audio {

enum class Bus : std::uint8_t { Effects, Interface };
inline constexpr int kBusCount = 2;
inline constexpr int kVoiceCount = 32;
// The limiter's ceiling: -1 dBFS.
inline constexpr float kLimiterCeiling = 0.89f;

// A rendered sound as the mixer plays it (a view of the bank's samples).
struct SoundBuffer {
    const float* samples = nullptr;
    std::uint32_t frames = 0;
    bool loop = false;  // plays again from the start until stopped
};

// Names a playing voice for Stop; 0 is none.
using VoiceId = std::uint32_t;

class Mixer {
  public:
    Mixer();

    // ---- the game thread ----
    // Starts `sound` on `bus` at `gain` (0..1) and `pan` (-1 left .. 1 right, constant power).
    // Returns 0, and plays nothing, for an empty sound or when the command queue is full.
    VoiceId Play(const SoundBuffer& sound, Bus bus, float gain, float pan);
    void Stop(VoiceId voice);
    void StopAll();
    void SetBusVolume(Bus bus, float volume);  // 0..1
    void SetMasterVolume(float volume);        // 0..1
    void SetMuted(bool muted);
    bool muted() const { return muted_.load(std::memory_order_relaxed); }
    // Commands lost because the queue was full (the callback has not run for a long while).
    std::uint64_t droppedCommands() const { return dropped_; }

    // ---- the audio callback ----
    // Fills `frames` interleaved stereo frames (2 * frames floats).
    void Mix(float* out, int frames);

    // ---- any thread ----
    // Frames mixed since the start (a position in the output stream).
    std::uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_acquire); }
    // Voices sounding after the last Mix (exact on the audio thread; a recent value elsewhere).
    int activeVoices() const { return activeVoices_.load(std::memory_order_relaxed); }

  private:
    static constexpr int kBlock = 512;  // frames mixed at a time (scratch size)

    struct Command {
        enum class Kind : std::uint8_t { Play, Stop, StopAll } kind = Kind::Play;
        Bus bus = Bus::Effects;
        VoiceId id = 0;
        SoundBuffer sound;
        float left = 0.0f, right = 0.0f;
    };
    struct Voice {
        VoiceId id = 0;  // 0: free
        SoundBuffer sound;
        std::uint32_t position = 0;
        Bus bus = Bus::Effects;
        float left = 0.0f, right = 0.0f;
        float fade = 1.0f;          // falls to 0 while stopping
        bool stopping = false;      // fading out
        std::uint64_t started = 0;  // start order, for stealing the oldest
    };

    void Push(const Command& c);
    void Apply(const Command& c);
    Voice& FreeOrStolenVoice();
    void MixVoice(Voice& v, float* bus, int frames);
    void MixBlock(float* out, int frames);
    float BusTarget(int bus) const;

    // Game thread.
    SpscQueue<Command, 256> commands_;
    VoiceId nextId_ = 1;
    std::uint64_t dropped_ = 0;
    // Shared levels.
    std::array<std::atomic<float>, kBusCount> busVolume_;
    std::atomic<float> master_{1.0f};
    std::atomic<bool> muted_{false};
    // Audio thread.
    std::array<Voice, kVoiceCount> voices_{};
    std::uint64_t startCounter_ = 0;
    std::array<float, kBusCount> busGain_{};  // the gains reached at the end of the last block
    bool mixedBefore_ = false;
    float limiterGain_ = 1.0f;
    std::array<std::array<float, 2 * kBlock>, kBusCount> scratch_{};
    std::atomic<std::uint64_t> framesMixed_{0};
    std::atomic<int> activeVoices_{0};
};

}  // namespace engine::audio
