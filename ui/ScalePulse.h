#pragma once
// A quick swell of a UI element and back, to draw the eye to it (the gate's health bar on each blow).
#include "host/Behaviour.h"
#include "host/Math.h"

class ScalePulse : public host::Behaviour {
    HOST_COMPONENT(ScalePulse)
public:
    float Amount = 0.15f;   // extra scale at the peak
    float Seconds = 0.25f;

    ScalePulse() = default;
    ScalePulse(const ScalePulse&) = default;

    void Kick();
    void OnUpdate() override;
    // A screen hidden mid-swell comes back at its own size.
    void OnDeactivate() override;

private:
    host::Vec3 base_{1.0f};
    double start_ = 0;
    bool running_ = false;
};
