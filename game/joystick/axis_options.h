#pragma once
// Which axes of the joystick produce input.

#include <cstdint>

enum class AxisOptions : std::int32_t {
    Both = 0,
    Horizontal = 1,
    Vertical = 2,
};
