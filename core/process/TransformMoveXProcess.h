#pragma once
// Moves a target along the world x axis at a constant speed, stopping within 0.2 of the end and then
// snapping onto it. The target's world y and z are taken once, when the process is made, and written
// back with every x. Subscribers of TimeUpdateCallback hear nothing from this class: the target is
// its only output.
//
// A target that is gone when a value is written cancels the process with an error line; one that is
// gone when the process is made or reset logs an error and leaves the stored values as they were.
#include "core/process/LinearInterpolateProcess.h"
#include "host/Math.h"
#include "host/Transform.h"

namespace Kestrel::Core::Runtime::Process {

class TransformMoveXProcess : public LinearInterpolateProcess {
public:
    TransformMoveXProcess(host::Ref<host::Transform> transform, float start, float end, float speed);

    // Restarts from the target's x (see Reset), then runs from start to end, turning the speed
    // towards the end whatever its sign was.
    void SetInfo(float start, float end);
    // start and Current become the target's world x now.
    void Reset();

    void TimedUpdate() override;

protected:
    host::Ref<host::Transform> transform;

private:
    host::Vec3 curPos{0.0f};
};

}  // namespace Kestrel::Core::Runtime::Process
