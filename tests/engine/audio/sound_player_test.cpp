// The sound player: cues become voices (placed by distance and screen position), loops start
// once and stop, pulses follow the vibration switch; the world's cue queue hands a frame's cues
// over in its render phase.

#include "engine/audio/sound_player.h"
#include "engine/audio/cue_queue.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine::audio;

struct PlayerRig {
    PlayerRig() {
        auto design = std::make_shared<SoundDesign>();
        design->wave = Wave::Sine;
        design->sustain = 0.2f;
        design->decay = 0.0f;
        design->volume = 0.5f;
        designs.push_back(design);
        bank = std::make_unique<SoundBank>(designs);
        binding.sound = design;
        player = std::make_unique<SoundPlayer>(mixer, *bank, &haptics);
    }
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(2 * frames));
        mixer.Mix(out.data(), frames);
        return out;
    }
    std::vector<std::shared_ptr<SoundDesign>> designs;
    std::unique_ptr<SoundBank> bank;
    Mixer mixer;
    RecordingHaptics haptics;
    CueBinding binding;
    std::unique_ptr<SoundPlayer> player;
};

TEST(SoundPlayer, PlacesSoundsByDistanceAndScreenSide) {
    PlayerRig rig;
    rig.player->SetDistances(5.0f, 25.0f);
    // A camera above the origin looking down +Z: world +X is the screen's right.
    Listener listener;
    listener.target = {0, 0, 0};
    listener.worldToClip = glm::perspective(1.0f, 1.0f, 0.1f, 100.0f) *
                           glm::lookAt(glm::vec3(0, 10, -10), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    // glm's view is right-handed: world +X lands on the left; mirror X as the game's camera does.
    listener.worldToClip = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * listener.worldToClip;
    struct Case {
        glm::vec3 where;
        float gain;
        int side;  // -1 left, 0 centre, 1 right
    };
    for (const Case c : {Case{{0, 0, 0}, 1.0f, 0}, Case{{0, 0, 5}, 1.0f, 0}, Case{{0, 0, 15}, 0.25f, 0},
                         Case{{0, 0, 30}, 0.0f, 0}, Case{{4, 0, 0}, 1.0f, 1}, Case{{-4, 0, 0}, 1.0f, -1}}) {
        const auto at = rig.player->Place(listener, c.where);
        EXPECT_NEAR(at.gain, c.gain, 1e-4f) << c.where.x << "," << c.where.z;
        if (c.side == 0) {
            EXPECT_NEAR(at.pan, 0.0f, 1e-4f);
        } else {
            EXPECT_GT(at.pan * static_cast<float>(c.side), 0.2f);
        }
    }
}

TEST(SoundPlayer, LoopsStartOnceAndStopByKey) {
    PlayerRig rig;
    const Cue start{.binding = &rig.binding, .kind = Cue::Kind::StartLoop, .loopKey = 7};
    rig.player->Deliver(std::span(&start, 1));
    rig.player->Deliver(std::span(&start, 1));  // already playing: no second voice
    (void)rig.Mix(64);
    EXPECT_EQ(rig.mixer.activeVoices(), 1);
    (void)rig.Mix(48000);  // past the sound's 0.2 s: it loops
    EXPECT_EQ(rig.mixer.activeVoices(), 1);
    const Cue stop{.binding = &rig.binding, .kind = Cue::Kind::StopLoop, .loopKey = 7};
    rig.player->Deliver(std::span(&stop, 1));
    (void)rig.Mix(512);
    EXPECT_EQ(rig.mixer.activeVoices(), 0);
    rig.player->Deliver(std::span(&start, 1));
    rig.player->StopLoops();  // the scene goes away
    (void)rig.Mix(512);
    EXPECT_EQ(rig.mixer.activeVoices(), 0);
}

TEST(SoundPlayer, PulsesFollowTheVibrationSwitch) {
    PlayerRig rig;
    rig.binding.pulse = {0.6f, 0.1f};
    const Cue cue{.binding = &rig.binding};
    rig.player->Deliver(std::span(&cue, 1));
    rig.player->SetVibration(false);
    rig.player->Deliver(std::span(&cue, 1));
    ASSERT_EQ(rig.haptics.pulses.size(), 1u);
    EXPECT_FLOAT_EQ(rig.haptics.pulses[0].strength, 0.6f);
    EXPECT_FLOAT_EQ(rig.haptics.pulses[0].seconds, 0.1f);
    (void)rig.Mix(64);
    EXPECT_EQ(rig.mixer.activeVoices(), 2);  // the sound plays either way
}

TEST(CueQueue, HandsAFramesCuesToTheSinkInTheRenderPhase) {
    struct Recorder : CueSink {
        void Deliver(std::span<const Cue> cues) override { frames.emplace_back(cues.begin(), cues.end()); }
        void StopLoops() override { ++stops; }
        void SetPaused(bool p) override { pauses.push_back(p); }
        std::vector<std::vector<Cue>> frames;
        int stops = 0;
        std::vector<bool> pauses;
    };
    CueBinding binding;
    binding.pulse.strength = 1.0f;  // something to hear
    CueBinding silent;              // neither sound nor pulse: never posted
    engine::World world;
    PostCue(world, {.binding = &binding});  // no queue in this world: nothing is built
    EXPECT_EQ(world.FindSystem<CueQueue>(), nullptr);

    Recorder sink;
    auto& queue = world.System<CueQueue>();
    queue.SetSink(&sink);
    for (std::size_t i = 0; i < CueQueue::kCapacity + 5; ++i) PostCue(world, {.binding = &binding});
    PostCue(world, {.binding = &silent});
    EXPECT_EQ(queue.pending().size(), CueQueue::kCapacity);  // the overflow is dropped
    world.Tick(1.0f / 60.0f);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0].size(), CueQueue::kCapacity);
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(sink.frames.size(), 1u);  // nothing new: no delivery
    queue.OnSceneUnloading();
    EXPECT_EQ(sink.stops, 1);
    world.clock().timeScale = 0.0f;  // paused: told once, and once more when time goes on
    world.Tick(1.0f / 60.0f);
    world.Tick(1.0f / 60.0f);
    world.clock().timeScale = 1.0f;
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(sink.pauses, (std::vector<bool>{true, false}));
}

}  // namespace
