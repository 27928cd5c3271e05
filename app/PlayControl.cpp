/*
 * Turns real into game seconds, capping before the speed factor: 0.5 s at 2x gives 0.2.
 */
#include "app/PlayControl.h"

#include <algorithm>

float PlayControl::GameDelta(double realSeconds) const {
    if (Paused()) return 0.0f;
    double dt = std::clamp(realSeconds, 0.0, maxFrameSeconds);
    return static_cast<float>(dt * Speed());
}
