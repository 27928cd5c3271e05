/*
 * Swells the owner's scale along half a sine wave in unscaled time, then restores it.
 */
#include "ui/ScalePulse.h"

#include <cmath>

#include "host/Host.h"
#include "host/SceneObject.h"

void ScalePulse::Kick() {
    // A kick during a swell restarts the clock but keeps the old base, or the swollen scale would
    // become the resting one.
    if (!running_) base_ = GetTransform().LocalScale();
    start_ = host::Time::Unscaled();
    running_ = true;
}

void ScalePulse::OnUpdate() {
    if (!running_) return;
    const float t = Seconds > 0 ? static_cast<float>(host::Time::Unscaled() - start_) / Seconds : 1.0f;
    if (t >= 1.0f) {
        GetTransform().SetLocalScale(base_);
        running_ = false;
        return;
    }
    GetTransform().SetLocalScale(base_ * (1.0f + Amount * std::sin(3.14159265f * t)));
}

void ScalePulse::OnDeactivate() {
    if (!running_) return;
    GetTransform().SetLocalScale(base_);
    running_ = false;
}
