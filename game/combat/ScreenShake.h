#pragma once
// A shake of the view, for the blows a player should feel (the gate struck, the gate falling). The
// front-end adds Offset to the camera it draws from; the game's own camera never moves, so aiming
// and every ray cast stay where they were. It runs on real time, so a pause freezes nothing halfway.
#include "host/Behaviour.h"
#include "host/Math.h"

class ScreenShake : public host::Behaviour {
    HOST_COMPONENT(ScreenShake)
public:
    float Frequency = 24.0f;  // swings a second

    ScreenShake() = default;
    ScreenShake(const ScreenShake&) = default;

    // A new shake of amplitude world units over seconds; a weaker kick never cuts a stronger one short.
    void Kick(float amplitude, float seconds);
    // The offset at real time now, in the camera's own axes (x right, y up); zero once a shake is over.
    host::Vec3 Offset(double now) const;

private:
    double start_ = 0;
    float amplitude_ = 0;
    float seconds_ = 0;
};
