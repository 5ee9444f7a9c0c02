#pragma once
// AudioDevice: SDL2's audio output driving a Mixer from SDL's audio thread: float samples,
// stereo, kSampleRate (SDL converts where the hardware wants something else). Only `play` opens
// one; headless commands and tests never do (the disk-driver test names SDL's "disk" driver).

#include "engine/audio/mixer.h"
#include "engine/core/result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

class AudioDevice {
  public:
    // Opens the default output and starts calling `mixer.Mix`; `driver` names an SDL audio
    // driver ("disk", "dummy"), empty for SDL's choice (SDL_AUDIODRIVER applies). An error says
    // why no device could be opened. The mixer must outlive the device.
    static Result<std::unique_ptr<AudioDevice>> Open(Mixer& mixer, const std::string& driver = {});
    // Stops the callback (no call runs once this returns) and closes the device.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Frames the device asks for per callback.
    int bufferFrames() const { return bufferFrames_; }

  private:
    AudioDevice(std::uint32_t id, int bufferFrames) : id_(id), bufferFrames_(bufferFrames) {}
    std::uint32_t id_;
    int bufferFrames_;
};

}  // namespace engine::audio
