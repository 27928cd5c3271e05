/*
 * Works out each position from the total time since SetInfo, not from the previous position, so
 * step errors do not add up and a target moved by other code is put back on the line.
 */
#include "core/process/TranformInterpolateProcess.h"

#include <algorithm>
#include "core/utils/Vector3Utils.h"
#include "host/Log.h"

namespace Kestrel::Core::Runtime::Process {

void TranformInterpolateProcess::SetInfo(host::Ref<host::Transform> _transform, const host::Vec3& _startPosition,
                                         const host::Vec3& _endPosition, float _speed) {
    movetransform = std::move(_transform);
    startPos = _startPosition;
    endPos = _endPosition;
    speed = _speed;
    journeyLength = Utils::Vector3Utils::FastDistance(_startPosition, _endPosition);
    timer = 0;
}

void TranformInterpolateProcess::Update(float dt) {
    if (!movetransform) {
        host::Log::Error("TranformInterpolateProcess: the target is gone; the move is cancelled");
        Cancel();
        return;
    }
    timer += dt;
    distCovered = timer * speed;
    // A length of 10 at speed 4 gives 0.4 after 1 second and 1.2 after 3; the position uses the
    // clamped value, the end test the raw one.
    fracJourney = journeyLength > 0 ? distCovered / journeyLength : 1.0f;
    movetransform->SetPosition(startPos + (endPos - startPos) * std::clamp(fracJourney, 0.0f, 1.0f));
    // Over a real distance the speed must be positive, or the fraction never reaches 1 and the
    // process keeps running.
    if (fracJourney >= 1) Terminate();
}

}  // namespace Kestrel::Core::Runtime::Process
