#include "core/process/Vector3InterpolateProcess.h"

namespace Kestrel::Core::Runtime::Process {

void Vector3InterpolateProcess::Update(float dt) {
    t_ += dt;
    if (isDelaying) {
        if (t_ >= delay) {
            t_ = 0;
            isDelaying = false;
        }
        return;
    }
    if (t_ >= duration) {
        Terminate();
        return;
    }
    TimeUpdated();
}

void Vector3InterpolateProcess::OnBegin() { t_ = 0; }

void Vector3InterpolateProcess::OnTerminate() {
    t_ = duration;
    TimeUpdated();
    if (State() == ProcessState::CANCELLED) return;
    if (onCompletedAction) onCompletedAction();
}

void Vector3InterpolateProcess::Reset() { t_ = 0; }

void Vector3InterpolateProcess::SetInfo(const host::Vec3& _fromVector3, const host::Vec3& _toVector3, float _duration,
                                        float _delay, EaseCurve _easeCurve, CompletionCallback _onCompletedAction) {
    fromVector3 = _fromVector3;
    toVector3 = _toVector3;
    duration = _duration;
    delay = _delay;
    easeCurve = std::move(_easeCurve);
    onCompletedAction = std::move(_onCompletedAction);
    isDelaying = _delay > 0;
    ClearAttached();
}

void Vector3InterpolateProcess::TimeUpdated() {
    float p = detail::Portion(t_, duration);
    if (easeCurve) p = easeCurve(p);
    curVector3 = fromVector3 + (toVector3 - fromVector3) * p;
}

}  // namespace Kestrel::Core::Runtime::Process
