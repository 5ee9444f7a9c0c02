#pragma once
// InputDevices: what the player has to play with besides the screen, for the screens that
// explain the controls (the first level's tutorial shows the keys where there is a keyboard).
// The windowed desktop program registers one with engine::Services and keeps its key names
// up to date with the player's bindings; where none is registered (a phone, headless runs) the
// player has a touch screen only.

#include "engine/core/services.h"

#include <array>
#include <string>

namespace engine {

struct InputDevices {
    bool keyboard = false;
    // The names of the four direction keys as the player has bound them: up, left, down, right
    // (what a key cap shows: "W", "A", "S", "D" by default).
    std::array<std::string, 4> directionKeys{"W", "A", "S", "D"};
};

// The current world's input devices, or null (a touch screen only).
inline const InputDevices* FindKeyboard() {
    const InputDevices* devices = Services::Find<InputDevices>();
    return devices && devices->keyboard ? devices : nullptr;
}

}  // namespace engine
