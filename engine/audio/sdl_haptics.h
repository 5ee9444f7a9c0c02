#pragma once
// SdlHaptics: haptic pulses on SDL's haptic device (a phone's vibrator, a rumble device) and on
// every connected game controller's rumble. Devices plugged in later are found at the next
// pulse. Without any device a pulse does nothing.

#include "engine/audio/haptics.h"

#include <vector>

struct _SDL_Haptic;
struct _SDL_GameController;

namespace engine::audio {

class SdlHaptics : public Haptics {
  public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Pulse(float strength, float seconds) override;

  private:
    void OpenDevices();
    void CloseDevices();

    bool started_ = false;
    int joysticksSeen_ = -1;
    std::vector<_SDL_Haptic*> haptics_;
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace engine::audio
