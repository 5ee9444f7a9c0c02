#pragma once
// Haptics: short vibration pulses (a catch made, being caught, a win). The program's device is
// SDL's haptic device and game-controller rumble (sdl_haptics.h; phones' vibrators come through
// SDL's haptic device); tests record pulses instead.

#include <vector>

namespace engine::audio {

class Haptics {
  public:
    virtual ~Haptics() = default;
    // `strength` 0..1, `seconds` of vibration; a device that cannot vibrate ignores it.
    virtual void Pulse(float strength, float seconds) = 0;
};

// Keeps every pulse, for tests.
class RecordingHaptics : public Haptics {
  public:
    struct Record {
        float strength, seconds;
    };
    void Pulse(float strength, float seconds) override { pulses.push_back({strength, seconds}); }
    std::vector<Record> pulses;
};

}  // namespace engine::audio
