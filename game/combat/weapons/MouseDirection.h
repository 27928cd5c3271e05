#pragma once
// The knife's swipe directions, judged from the pointer's movement between two physics steps.
#include <cstdint>

enum class MouseDirection : int32_t {
    None = 0,  // only the starting value: a direction check never answers it
    Up = 1,
    Down = 2,
    Right = 3,
    Left = 4,
};
