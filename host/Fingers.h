#pragma once
// The touch input of the current host: finger-down, finger-up and finger-update events (the last one
// raised once a frame for each finger on the screen), each with the finger and its screen position.
#include <cstdint>
#include <vector>

#include "host/Event.h"
#include "host/Finger.h"

namespace host {

class Fingers {
public:
    static Event<const Finger&>& FingerDown();
    static Event<const Finger&>& FingerUp();
    static Event<const Finger&>& FingerUpdate();
    static const std::vector<Finger>& Active();

    static void FeedDown(int32_t index, const Vec2& position);
    static void FeedMove(int32_t index, const Vec2& position);
    static void FeedUp(int32_t index, const Vec2& position);
};

}  // namespace host
