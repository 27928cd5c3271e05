/*
 * Feeds the base process's Current into the x of a position cached at construction and writes the
 * whole vector back, so SetInfo and Reset steer the motion only through the base's start, end,
 * speed and Current.
 */
#include "core/process/TransformMoveXProcess.h"

#include <cmath>

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Process {

namespace {
constexpr float kEpsilon = 0.2f;
}

TransformMoveXProcess::TransformMoveXProcess(host::Ref<host::Transform> transform, float start, float end, float speed)
    : LinearInterpolateProcess(start, end, speed, kEpsilon), transform(std::move(transform)) {
    // The bare name would mean the parameter, which has already been moved from.
    if (!this->transform) {
        host::Log::Error("TransformMoveXProcess: the target is gone; its position is taken as zero");
        return;
    }
    curPos = this->transform->Position();
}

void TransformMoveXProcess::SetInfo(float start, float end) {
    Reset();
    this->start = start;
    this->end = end;
    Current = start;
    // Direction alone decides the sign: start 5, end 2 and speed 3 give -3, while equal ends give
    // a positive speed.
    speed = start > end ? -std::fabs(speed) : std::fabs(speed);
}

void TransformMoveXProcess::Reset() {
    if (!transform) {
        host::Log::Error("TransformMoveXProcess: the target is gone; its x is not read");
        return;
    }
    start = Current = transform->Position().x;
}

void TransformMoveXProcess::TimedUpdate() {
    if (!transform) {
        host::Log::Error("TransformMoveXProcess: the target is gone; the move is cancelled");
        Cancel();
        return;
    }
    curPos.x = Current;
    transform->SetPosition(curPos);
}

}  // namespace Kestrel::Core::Runtime::Process
