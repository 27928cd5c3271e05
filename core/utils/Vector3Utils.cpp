/*
 * Computes the straight-line distance and the linear interpolation of 3-vectors, keeping no state.
 */
#include "core/utils/Vector3Utils.h"

#include <cmath>

namespace Kestrel::Core::Runtime::Utils {

float Vector3Utils::FastDistance(const host::Vec3& start, const host::Vec3& end) {
    const float dx = start.x - end.x;
    const float dy = start.y - end.y;
    const float dz = start.z - end.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Each component is read before it is written, so result may be the same object as start or end.
void Vector3Utils::FastLerp(const host::Vec3& start, const host::Vec3& end, float percent, host::Vec3& result) {
    result.x = start.x + (end.x - start.x) * percent;
    result.y = start.y + (end.y - start.y) * percent;
    result.z = start.z + (end.z - start.z) * percent;
}

}  // namespace Kestrel::Core::Runtime::Utils
