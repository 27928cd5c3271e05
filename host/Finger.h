#pragma once
#include <cstdint>

#include "host/Math.h"

namespace host {

// A finger on the screen, positions in pixels with y up.
struct Finger {
    int32_t index = 0;
    Vec2 screenPosition{0.0f};
    Vec2 startScreenPosition{0.0f};  // where it touched down
    Vec2 lastScreenPosition{0.0f};   // at the previous frame
};

}  // namespace host
