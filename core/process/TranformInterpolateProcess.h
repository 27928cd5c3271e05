#pragma once
// Moves a target's world position in a straight line between two points at a constant speed. The
// tick that reaches the end writes the end position and terminates the process. The timer is reset
// only by SetInfo, so launching it again without one finishes at once.
//
// Two points that coincide make a journey already over: the end is written in the first tick
// (dividing by the zero length would write NaN positions). A target that is gone cancels the process
// with an error line.
#include "core/process/Process.h"
#include "host/Math.h"
#include "host/Transform.h"

namespace Kestrel::Core::Runtime::Process {

class TranformInterpolateProcess : public Process {
public:
    TranformInterpolateProcess() = default;

    void SetInfo(host::Ref<host::Transform> _transform, const host::Vec3& _startPosition,
                 const host::Vec3& _endPosition, float _speed);

    void Update(float dt) override;
    void Pause(bool) override {}
    void OnBegin() override {}
    void OnTerminate() override {}

    // Free for the owner's use; the process never writes it.
    host::Vec3 CurrentPosition{0.0f};

private:
    host::Ref<host::Transform> movetransform;
    host::Vec3 startPos{0.0f};
    host::Vec3 endPos{0.0f};
    float speed = 0;
    float timer = 0;
    float journeyLength = 0;
    float distCovered = 0;
    float fracJourney = 0;
};

}  // namespace Kestrel::Core::Runtime::Process
