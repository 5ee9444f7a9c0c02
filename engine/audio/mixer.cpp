/*
 * Mixes voices into stereo output for the audio thread. Play and the stop calls only queue
 * commands, which Mix applies before it renders, while volumes and mute are atomics read once per
 * block. Each block sums its voices into one scratch buffer per bus, then ramps the bus gains,
 * adds the buses together and runs the limiter. A voice with id 0 is a free slot, and that rule
 * ties together playing, stopping and mixing.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {

constexpr float kFadeStep = 1.0f / 256.0f;  // a stopped voice fades over 256 frames (about 5 ms)
// The limiter lets go of a reduction with a time constant of 80 ms.
const float kLimiterRelease = 1.0f - std::exp(-1.0f / (0.08f * kSampleRate));

}  // namespace

Mixer::Mixer() {
    for (auto& v : busVolume_) v.store(1.0f, std::memory_order_relaxed);
}

void Mixer::Push(const Command& c) {
    if (!commands_.TryPush(c)) ++dropped_;
}

VoiceId Mixer::Play(const SoundBuffer& sound, Bus bus, float gain, float pan) {
    // Id 0 tells the caller that nothing was started.
    if (!sound.samples || sound.frames == 0) return 0;
    gain = std::clamp(gain, 0.0f, 1.0f);
    // Pan runs over a quarter circle to keep the power even: -1 gives angle 0 and sound on the
    // left only, 0 gives about 0.707 of the gain on both sides, 1 the right only.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(std::numbers::pi) / 4.0f;
    Command c{.kind = Command::Kind::Play,
              .bus = bus,
              .id = nextId_,
              .sound = sound,
              .left = gain * std::cos(angle),
              .right = gain * std::sin(angle)};
    // With the queue full the sound is dropped and counted, and the id stays unused for the next
    // call.
    if (!commands_.TryPush(c)) {
        ++dropped_;
        return 0;
    }
    const VoiceId id = nextId_++;
    // When the counter wraps round it skips 0, which marks a free voice.
    if (nextId_ == 0) nextId_ = 1;
    return id;
}

void Mixer::Stop(VoiceId voice) {
    // Free slots have id 0, so a stop command for 0 would match them in Apply.
    if (voice == 0) return;
    Command c;
    c.kind = Command::Kind::Stop;
    c.id = voice;
    Push(c);
}

void Mixer::StopAll() {
    Command c;
    c.kind = Command::Kind::StopAll;
    Push(c);
}

void Mixer::SetBusVolume(Bus bus, float volume) {
    busVolume_[static_cast<std::size_t>(bus)].store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void Mixer::SetMasterVolume(float volume) { master_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed); }

void Mixer::SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

// Mute only sets the target gain to 0: voices go on advancing, so unmuting picks them up further
// on.
float Mixer::BusTarget(int bus) const {
    if (muted_.load(std::memory_order_relaxed)) return 0.0f;
    return busVolume_[static_cast<std::size_t>(bus)].load(std::memory_order_relaxed) *
           master_.load(std::memory_order_relaxed);
}

// Takes a free slot if there is one, else the voice with the lowest louder side after its fade,
// and the oldest of equals. The stolen voice is cut off without a fade.
Mixer::Voice& Mixer::FreeOrStolenVoice() {
    Voice* best = &voices_[0];
    for (Voice& v : voices_) {
        if (v.id == 0) return v;
        const float loud = std::max(v.left, v.right) * v.fade,
                    bestLoud = std::max(best->left, best->right) * best->fade;
        if (loud < bestLoud || (loud == bestLoud && v.started < best->started)) best = &v;
    }
    return *best;
}

void Mixer::Apply(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Play: {
            Voice& v = FreeOrStolenVoice();
            // Assigning a whole new Voice clears the position, fade and stopping state of the
            // slot's last user.
            v = Voice{.id = c.id,
                      .sound = c.sound,
                      .bus = c.bus,
                      .left = c.left,
                      .right = c.right,
                      .started = ++startCounter_};
            break;
        }
        case Command::Kind::Stop:
            // Stopping only marks the voice; MixVoice fades it out and frees it. An id whose voice
            // has already ended matches nothing.
            for (Voice& v : voices_)
                if (v.id == c.id) v.stopping = true;
            break;
        case Command::Kind::StopAll:
            for (Voice& v : voices_)
                if (v.id != 0) v.stopping = true;
            break;
    }
}

void Mixer::MixVoice(Voice& v, float* bus, int frames) {
    const float* samples = v.sound.samples;
    int i = 0;
    // Mixes in runs that end at the block's or the sound's end. A 300-frame loop at position 200
    // fills 512 frames in runs of 100, 300 and 112.
    while (i < frames && v.id != 0) {
        const int n = static_cast<int>(
            std::min<std::uint32_t>(static_cast<std::uint32_t>(frames - i), v.sound.frames - v.position));
        const float* s = samples + v.position;
        float* o = bus + 2 * i;
        if (!v.stopping) {
            for (int k = 0; k < n; ++k) {
                o[2 * k] += s[k] * v.left;
                o[2 * k + 1] += s[k] * v.right;
            }
        } else {
            for (int k = 0; k < n; ++k) {
                v.fade = std::max(0.0f, v.fade - kFadeStep);
                o[2 * k] += s[k] * v.left * v.fade;
                o[2 * k + 1] += s[k] * v.right * v.fade;
            }
            // A faded-out voice is freed here, even if it loops.
            if (v.fade <= 0.0f) v.id = 0;
        }
        i += n;
        v.position += static_cast<std::uint32_t>(n);
        if (v.position >= v.sound.frames) {
            if (v.sound.loop)
                v.position = 0;
            else
                v.id = 0;
        }
    }
}

void Mixer::MixBlock(float* out, int frames) {
    // Voices add to these buffers, so the last block's sound must be cleared first.
    for (auto& s : scratch_) std::fill_n(s.data(), 2 * frames, 0.0f);
    int active = 0;
    for (Voice& v : voices_) {
        if (v.id == 0) continue;
        MixVoice(v, scratch_[static_cast<std::size_t>(v.bus)].data(), frames);
        // Counted after mixing, so a voice that ended in this block is left out.
        active += v.id != 0;
    }
    activeVoices_.store(active, std::memory_order_relaxed);
    if (!mixedBefore_) {  // the first block starts at the levels set so far (muted from the start: silent)
        for (int b = 0; b < kBusCount; ++b) busGain_[static_cast<std::size_t>(b)] = BusTarget(b);
        mixedBefore_ = true;
    }
    // The old gains are copied before the targets replace them, so each block slides from one to
    // the other instead of jumping.
    std::array<float, kBusCount> from = busGain_, step{};
    for (int b = 0; b < kBusCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        busGain_[i] = BusTarget(b);
        step[i] = (busGain_[i] - from[i]) / static_cast<float>(frames);
    }
    for (int f = 0; f < frames; ++f) {
        float left = 0.0f, right = 0.0f;
        for (std::size_t b = 0; b < kBusCount; ++b) {
            // Counting from f + 1 lands the last frame on the target: from 0 to 1 over 4 frames
            // gives 0.25, 0.5, 0.75, 1.
            const float g = from[b] + step[b] * static_cast<float>(f + 1);
            left += scratch_[b][static_cast<std::size_t>(2 * f)] * g;
            right += scratch_[b][static_cast<std::size_t>(2 * f + 1)] * g;
        }
        // Instant reduction when a frame would pass the ceiling, slow release afterwards: the
        // gain never exceeds what the loudest frame so far allows, so no frame passes it.
        const float peak = std::max(std::abs(left), std::abs(right));
        // A peak of twice the ceiling allows a gain of 0.5. Both channels share one gain, so
        // limiting does not shift the stereo image.
        const float allowed = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
        if (allowed < limiterGain_)
            limiterGain_ = allowed;
        else
            limiterGain_ += (allowed - limiterGain_) * kLimiterRelease;
        out[2 * f] = left * limiterGain_;
        out[2 * f + 1] = right * limiterGain_;
    }
}

// Commands are taken once per call, so a sound queued during a call may wait for the next one. The
// output is then cut into pieces of at most kBlock frames for MixBlock.
void Mixer::Mix(float* out, int frames) {
    while (auto c = commands_.TryPop()) Apply(*c);
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        MixBlock(out + 2 * done, n);
        done += n;
    }
    // Added after the whole output is written; the release order lets a thread that reads the
    // count with acquire see the writes made before it.
    framesMixed_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_release);
}

}  // namespace engine::audio
