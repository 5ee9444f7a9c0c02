// A match heard through SDL's disk audio driver (a file in place of sound hardware): the game's
// cues reach the mixer on SDL's audio thread (run under ThreadSanitizer by the tsan preset), and
// the recording is not silent where a catch happened.

#include "engine/core/log.h"
#include "game/hook/hook_controller.h"
#include "register_types.h"
#include "scratch_dir.h"
#include "session.h"
#include "simulated_match.h"
#include "sound_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool SomeoneIsCaught(engine::World& world) {
    for (const HookController* head : world.FindObjectsOfType<HookController>())
        if (head->Target) return true;
    return false;
}

TEST(SoundInThreads, AMatchThroughTheDiskDriverSoundsWhereACatchHappened) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    const fs::path dir = testing_support::ScratchDir("sound-match");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path recording = dir / "match.raw";
    ::setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // buffers as fast as the match runs, not in real time

    app::MatchSetup setup;
    setup.common.assetsDir = GA_ASSETS_DIR;
    setup.common.offline = true;
    std::uint64_t caughtAt = 0;  // the output frame at which the catch was handed to the mixer
    int bufferFrames = 0;
    {
        app::SimulatedMatch match(setup, /*level=*/1, /*seed=*/7, dir / "device");
        ASSERT_NE(match.world(), nullptr);
        app::SoundOutput sound(*match.world(), match.session()->assets(), match.session()->preferences(),
                               {.openDevice = true, .startMuted = false, .audioDriver = "disk"});
        ASSERT_TRUE(sound.hasDevice());
        bool caught = false;
        while (!caught && match.Step()) caught = SomeoneIsCaught(*match.world());
        ASSERT_TRUE(caught) << "nobody was caught in the whole match";
        caughtAt = sound.mixer().framesMixed();
        // Half a second of output after it (the device keeps mixing on its own thread); a minute
        // at most.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (sound.mixer().framesMixed() < caughtAt + 24000 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_GE(sound.mixer().framesMixed(), caughtAt + 24000) << "the device stopped mixing";
        bufferFrames = 4096;  // the most SDL's disk driver takes per callback here
    }
    engine::log::SetSilent(false);
    std::ifstream in(recording, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    const std::size_t from = 2 * static_cast<std::size_t>(caughtAt), to = from + 2 * 24000;
    ASSERT_GE(samples.size(), to);
    // The loudest stretch of 10 ms within the half second after the catch (plus the buffer that
    // was being mixed as it was queued) rises well above silence.
    float loudest = 0.0f;
    for (std::size_t start = from; start + 960 <= to + 2 * static_cast<std::size_t>(bufferFrames); start += 960) {
        double energy = 0.0;
        for (std::size_t i = start; i < std::min(start + 960, samples.size()); ++i) energy += samples[i] * samples[i];
        loudest = std::max(loudest, static_cast<float>(std::sqrt(energy / 960.0)));
    }
    EXPECT_GT(loudest, 0.01f);  // -40 dBFS RMS
    fs::remove_all(dir);
}

}  // namespace
