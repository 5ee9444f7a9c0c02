// The audio device on SDL's disk driver: the mixer runs on SDL's audio thread (under
// ThreadSanitizer in the tsan preset) and what it mixed lands in a file. On ALSA without a usable
// device: ALSA's own complaints reach the log, not the terminal.

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using namespace engine::audio;
namespace fs = std::filesystem;

// Waits until the device has mixed `frames` frames (the disk driver keeps to the wall clock);
// false after a generous minute.
bool WaitForFrames(const Mixer& mixer, std::uint64_t frames) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mixer.framesMixed() < frames)
        if (std::chrono::steady_clock::now() > until)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

TEST(AudioDeviceInThreads, TheDiskDriverRecordsTheMix) {
    const fs::path dir = testing_support::ScratchDir("audio-device");
    fs::create_directories(dir);
    const fs::path file = dir / "out.raw";
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // a millisecond between buffers: no need to wait in real time
    Mixer mixer;
    std::vector<float> tone(4800);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    std::uint64_t startedAt = 0;
    {
        auto device = AudioDevice::Open(mixer, "disk");
        ASSERT_TRUE(device) << device.error().message;
        ASSERT_TRUE(WaitForFrames(mixer, 4096)) << "the disk driver mixed nothing in a minute";
        startedAt = mixer.framesMixed();
        (void)mixer.Play({tone.data(), static_cast<std::uint32_t>(tone.size())}, Bus::Effects, 1.0f, 0.0f);
        ASSERT_TRUE(WaitForFrames(mixer, startedAt + 4 * 4800)) << "the disk driver stopped mixing";
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    ASSERT_GE(samples.size(), 2 * (startedAt + 4800));
    float before = 0.0f, after = 0.0f;
    for (std::size_t i = 0; i < 2 * 4096; ++i) before = std::max(before, std::abs(samples[i]));
    // The tone starts within a buffer of the frame count read before it was queued.
    for (std::size_t i = 2 * startedAt; i < 2 * (startedAt + 4800); ++i) after = std::max(after, std::abs(samples[i]));
    EXPECT_EQ(before, 0.0f);
    EXPECT_GT(after, 0.3f);
    fs::remove_all(dir);
}

// An empty ALSA configuration defines no "default" device: ALSA says so through its error
// handler, which would write "ALSA lib ..." to standard error.
TEST(AudioDevice, AlsasComplaintsGoToTheLogNotTheTerminal) {
    const fs::path dir = testing_support::ScratchDir("audio-device-alsa");
    fs::create_directories(dir);
    const fs::path config = dir / "empty.conf";
    std::ofstream(config).flush();
    ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    Mixer mixer;
    engine::log::Capture log;
    testing::internal::CaptureStderr();
    auto device = AudioDevice::Open(mixer, "alsa");
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(device) << "an empty configuration has no device to open";
    EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
    bool heard = false;
    for (const std::string& line : log.lines())
        heard = heard || (line.starts_with("audio: ALSA: ") && line.find("Unknown PCM default") != std::string::npos);
    EXPECT_TRUE(heard) << "ALSA's complaint is not in the log";
    fs::remove_all(dir);
}

}  // namespace
