/*
 * Turns a pulse into rumble on the devices SDL has open. The constructor starts the SDL subsystems
 * and opens devices, and Pulse reopens them when the joystick count differs from the one last
 * recorded. Both handle lists are owned here, and CloseDevices releases them before a rescan and
 * before the subsystems stop.
 */
#include "engine/audio/sdl_haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace engine::audio {

SdlHaptics::SdlHaptics() {
    started_ = SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0;
    if (started_) OpenDevices();
}

SdlHaptics::~SdlHaptics() {
    CloseDevices();
    if (started_) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::CloseDevices() {
    for (SDL_Haptic* h : haptics_) SDL_HapticClose(h);
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    haptics_.clear();
    controllers_.clear();
}

void SdlHaptics::OpenDevices() {
    // Releases the old handles first, so a rescan neither leaks them nor lists a device twice.
    CloseDevices();
    joysticksSeen_ = SDL_NumJoysticks();
    for (int i = 0; i < SDL_NumHaptics(); ++i)
        if (SDL_Haptic* h = SDL_HapticOpen(i)) {
            if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
                haptics_.push_back(h);
            else
                SDL_HapticClose(h);
        }
    for (int i = 0; i < joysticksSeen_; ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) controllers_.push_back(c);
}

void SdlHaptics::Pulse(float strength, float seconds) {
    if (!started_) return;
    if (SDL_NumJoysticks() != joysticksSeen_) OpenDevices();  // a controller came or went
    const float s = std::clamp(strength, 0.0f, 1.0f);
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 2.0f) * 1000.0f);
    // A pulse under one millisecond truncates to 0 and is skipped: 0.0005 s gives 0.5, cast to 0.
    if (ms == 0 || s <= 0.0f) return;
    for (SDL_Haptic* h : haptics_) SDL_HapticRumblePlay(h, s, ms);
    const auto level = static_cast<Uint16>(s * 65535.0f);
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, level, level, ms);
}

}  // namespace engine::audio
