// The mixer: the limiter, mute, buses, stealing, fades and loops, and the command queue between
// a game thread and an audio thread.

#include "engine/audio/mixer.h"
#include "engine/audio/spsc_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using engine::audio::Bus;
using engine::audio::Mixer;
using engine::audio::SoundBuffer;

// A constant full-scale sound: the loudest a buffer can be.
struct Tone {
    explicit Tone(std::size_t frames, float level = 1.0f) : samples(frames, level) {}
    SoundBuffer buffer(bool loop = false) const {
        return {samples.data(), static_cast<std::uint32_t>(samples.size()), loop};
    }
    std::vector<float> samples;
};

std::vector<float> MixFrames(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(2 * frames));
    m.Mix(out.data(), frames);
    return out;
}

float Peak(const std::vector<float>& v) {
    float p = 0.0f;
    for (float s : v) p = std::max(p, std::abs(s));
    return p;
}

TEST(Mixer, FortyFullScaleVoicesStayBelowTheCeiling) {
    Mixer m;
    Tone tone(48000);
    for (int i = 0; i < 40; ++i) (void)m.Play(tone.buffer(), i % 2 ? Bus::Effects : Bus::Interface, 1.0f, 0.0f);
    for (int block = 0; block < 20; ++block) {
        const auto out = MixFrames(m, 480);
        ASSERT_LE(Peak(out), engine::audio::kLimiterCeiling + 1e-6f) << "block " << block;
    }
    EXPECT_EQ(m.activeVoices(), engine::audio::kVoiceCount);  // the last 8 took voices over
}

TEST(Mixer, MuteGivesSilenceAndUnmuteComesBack) {
    Mixer m;
    m.SetMuted(true);  // before anything was mixed: silent from the first frame
    Tone tone(48000, 0.5f);
    (void)m.Play(tone.buffer(), Bus::Effects, 1.0f, 0.0f);
    (void)m.Play(tone.buffer(), Bus::Interface, 1.0f, 0.0f);
    EXPECT_EQ(Peak(MixFrames(m, 1024)), 0.0f);
    m.SetMuted(false);
    (void)MixFrames(m, 512);  // the level ramps up over one block
    EXPECT_GT(Peak(MixFrames(m, 512)), 0.5f);
    m.SetMuted(true);
    (void)MixFrames(m, 512);
    EXPECT_EQ(Peak(MixFrames(m, 512)), 0.0f);
}

TEST(Mixer, BusAndMasterVolumesScaleTheirVoices) {
    struct Case {
        float effects, interface, master;
        float expectedLeft;  // one voice per bus, 0.2 each, panned fully left
    };
    for (const Case c : {Case{1, 1, 1, 0.4f}, Case{0.5f, 1, 1, 0.3f}, Case{1, 0, 1, 0.2f}, Case{1, 1, 0.5f, 0.2f}}) {
        Mixer m;
        m.SetBusVolume(Bus::Effects, c.effects);
        m.SetBusVolume(Bus::Interface, c.interface);
        m.SetMasterVolume(c.master);
        Tone tone(4800, 0.2f);
        (void)m.Play(tone.buffer(), Bus::Effects, 1.0f, -1.0f);
        (void)m.Play(tone.buffer(), Bus::Interface, 1.0f, -1.0f);
        const auto out = MixFrames(m, 256);
        EXPECT_NEAR(out[200], c.expectedLeft, 1e-5f);
        EXPECT_NEAR(out[201], 0.0f, 1e-5f);  // nothing on the right
    }
}

TEST(Mixer, AFullMixerStealsTheQuietestVoice) {
    Mixer m;
    m.SetMasterVolume(0.1f);  // the sum stays under the limiter's ceiling
    Tone tone(48000);
    float sum = 0.0f;
    for (int i = 0; i < engine::audio::kVoiceCount; ++i) {
        const float gain = 0.02f + 0.01f * static_cast<float>((i + 5) % engine::audio::kVoiceCount);
        (void)m.Play(tone.buffer(), Bus::Effects, gain, -1.0f);
        sum += gain;
    }
    EXPECT_NEAR(MixFrames(m, 64)[0], 0.1f * sum, 1e-4f);
    (void)m.Play(tone.buffer(), Bus::Effects, 0.5f, -1.0f);  // takes the 0.02 voice
    EXPECT_NEAR(MixFrames(m, 64)[0], 0.1f * (sum - 0.02f + 0.5f), 1e-4f);
    EXPECT_EQ(m.activeVoices(), engine::audio::kVoiceCount);
}

TEST(Mixer, VoicesEndLoopsRepeatAndStopsFadeOut) {
    Mixer m;
    Tone shortTone(100, 0.5f);
    (void)m.Play(shortTone.buffer(), Bus::Effects, 1.0f, 0.0f);
    const auto once = MixFrames(m, 200);
    EXPECT_GT(std::abs(once[2 * 99]), 0.0f);
    EXPECT_EQ(once[2 * 100], 0.0f);  // ended at its last frame
    EXPECT_EQ(m.activeVoices(), 0);

    const auto loop = m.Play(shortTone.buffer(/*loop=*/true), Bus::Effects, 1.0f, 0.0f);
    ASSERT_NE(loop, 0u);
    EXPECT_GT(std::abs(MixFrames(m, 1000)[2 * 999]), 0.3f);  // ten times round and still going
    m.Stop(loop);
    const auto fading = MixFrames(m, 512);
    EXPECT_GT(std::abs(fading[0]), 0.3f);  // no click: it fades...
    EXPECT_LT(std::abs(fading[2 * 200]), std::abs(fading[0]));
    EXPECT_EQ(fading[2 * 300], 0.0f);  // ...and is gone within about 5 ms
    EXPECT_EQ(m.activeVoices(), 0);
    EXPECT_EQ(m.Play(SoundBuffer{}, Bus::Effects, 1.0f, 0.0f), 0u);  // an empty sound takes no voice
}

TEST(SpscQueue, KeepsOrderAndRefusesWhenFull) {
    engine::audio::SpscQueue<int, 4> q;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(q.TryPush(i));
    EXPECT_FALSE(q.TryPush(99));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q.TryPop(), i);
    EXPECT_FALSE(q.TryPop());
    EXPECT_TRUE(q.TryPush(5));  // round the ring again
    EXPECT_EQ(q.TryPop(), 5);
}

// The game thread plays and stops while an audio thread mixes (run under ThreadSanitizer by the
// tsan preset): every value pushed arrives once, in order, and the output stays in range.
TEST(MixerInThreads, GameThreadAndAudioThreadShareOnlyTheQueueAndLevels) {
    engine::audio::SpscQueue<std::uint32_t, 64> q;
    std::atomic<bool> done{false};
    std::uint32_t received = 0;
    bool inOrder = true;
    std::thread consumer([&] {
        for (bool finished = false; !finished;) {
            finished = done.load();
            while (auto v = q.TryPop()) inOrder = inOrder && *v == received++;
        }
    });
    constexpr std::uint32_t kValues = 20000;
    for (std::uint32_t i = 0; i < kValues;)
        if (q.TryPush(i)) ++i;
    done = true;
    consumer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(received, kValues);

    Mixer m;
    Tone tone(2000, 0.8f);
    std::atomic<bool> stop{false};
    float peak = 0.0f;
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!stop.load()) {
            m.Mix(out.data(), 256);
            for (float s : out) peak = std::max(peak, std::abs(s));
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const auto v = m.Play(tone.buffer(i % 3 == 0), i % 2 ? Bus::Effects : Bus::Interface, 1.0f, 0.0f);
        if (i % 3 == 0) m.Stop(v);
        m.SetMuted(i % 50 == 0);
        m.SetBusVolume(Bus::Effects, static_cast<float>(i % 10) / 10.0f);
        if (i % 100 == 0) std::this_thread::yield();
    }
    const std::uint64_t mixedBefore = m.framesMixed();
    while (m.framesMixed() < mixedBefore + 2048) std::this_thread::yield();  // the audio thread went on
    stop = true;
    audio.join();
    EXPECT_LE(peak, engine::audio::kLimiterCeiling + 1e-6f);
}

}  // namespace
