#pragma once
// The primary pointer (the first touch, or the left mouse button) of the current host: pressed this
// frame, held, released this frame, and its position in pixels with y up. The Feed functions are for
// the front-end and tests; what they feed is seen from the next frame on (see InputSystem).
#include "host/Math.h"

namespace host {

class Pointer {
public:
    static bool Pressed();
    static bool Held();
    static bool Released();
    static Vec2 Position();

    static void FeedDown(const Vec2& position);
    static void FeedMove(const Vec2& position);
    static void FeedUp(const Vec2& position);
};

}  // namespace host
