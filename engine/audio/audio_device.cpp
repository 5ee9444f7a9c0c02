/*
 * Opens SDL's audio output and has its callback pull frames from the Mixer. Each successful start
 * of the audio subsystem is paired with one quit, either on the failed open or in the destructor.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/alsa_messages.h"
#include "engine/audio/synth.h"

#include <SDL.h>

namespace engine::audio {
namespace {

void Callback(void* mixer, Uint8* stream, int bytes) {
    // A stereo frame is two floats, 8 bytes, so 4096 bytes ask for 512 frames.
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

Result<std::unique_ptr<AudioDevice>> AudioDevice::Open(Mixer& mixer, const std::string& driver) {
    SendAlsaMessagesToTheLog();
    // The hint outranks the environment variable; it is read when the subsystem starts.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) return Error{std::string("no audio device: ") + SDL_GetError()};
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms a callback
    want.callback = Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Only the buffer size may differ from the request, so the callback can count on stereo floats
    // at kSampleRate.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        // The message is copied first, as quitting the subsystem could replace it.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{"no audio device: " + why};
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<AudioDevice>(new AudioDevice(id, have.samples));
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine::audio
