#include "host/Tween.h"

#include <cmath>

#include "host/TweenSystem.h"

namespace host {

Tween& Tween::WithEase(Ease ease) {
    if (auto* s = system_ ? system_->Find(*this) : nullptr) s->ease = ease;
    return *this;
}
Tween& Tween::WithDelay(float seconds) {
    if (auto* s = system_ ? system_->Find(*this) : nullptr) s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return *this;
}
Tween& Tween::WhenComplete(std::function<void()> callback) {
    if (system_ && system_->Find(*this)) system_->tweenCallbacks_[index_] = std::move(callback);
    return *this;
}
Tween& Tween::UseUnscaledTime(bool unscaled) {
    if (auto* s = system_ ? system_->Find(*this) : nullptr) s->unscaled = unscaled;
    return *this;
}
Tween& Tween::WithSnapping(bool snapping) {
    if (auto* s = system_ ? system_->Find(*this) : nullptr) {
        s->snapping = snapping;
        s->fast = system_->FastCase(*s);
    }
    return *this;
}
void Tween::Cancel(bool complete) {
    if (auto* s = system_ ? system_->Find(*this) : nullptr)
        if (!s->cancelled) system_->CancelTween(index_, complete);
}
bool Tween::IsRunning() const {
    const auto* s = system_ ? system_->Find(*this) : nullptr;
    if (!s || s->cancelled) return false;
    if (s->owner < 0) return true;
    // Inside a sequence the slot lives until the sequence ends; the tween itself may be over.
    for (const auto& st : system_->sequences_[s->owner].steps)
        if (!st.isSequence && st.index == index_) return !st.done;
    return true;
}
float Tween::TotalDuration() const {
    const auto* s = system_ ? system_->Find(*this) : nullptr;
    return s ? static_cast<float>(s->delay) + static_cast<float>(s->duration) : 0.0f;
}

}  // namespace host
