/*
 * Keeps one shake at a time as a start time, strength and length, and works out the offset from
 * these on request.
 */
#include "game/combat/ScreenShake.h"

#include <cmath>

#include "host/Host.h"

void ScreenShake::Kick(float amplitude, float seconds) {
    // Written as negated comparisons so that NaN is turned away along with zero and negatives.
    if (!(amplitude > 0) || !(seconds > 0)) return;
    const double now = host::Time::Unscaled();
    const float e = static_cast<float>(now - start_);
    if (seconds_ > 0 && e >= 0 && e < seconds_) {
        const float k = 1.0f - e / seconds_;
        // Compares what is left of the running shake: amplitude 1 at half time is down to 0.25, so
        // a kick of 0.2 is dropped and one of 0.3 replaces it.
        if (amplitude_ * k * k > amplitude) return;
    }
    start_ = now;
    amplitude_ = amplitude;
    seconds_ = seconds;
}

host::Vec3 ScreenShake::Offset(double now) const {
    const float e = static_cast<float>(now - start_);
    if (!(seconds_ > 0) || e < 0 || e >= seconds_) return host::Vec3(0.0f);
    const float k = 1.0f - e / seconds_;
    const float a = amplitude_ * k * k;
    const float w = 2.0f * 3.14159265f * Frequency * e;
    // Three unrelated rates, so the view wanders instead of swinging along one line.
    return a * host::Vec3(std::sin(w), 0.8f * std::sin(1.37f * w + 1.1f), 0.4f * std::sin(0.71f * w + 2.3f));
}
