/*
 * Builds the world capsule as a segment and a radius.
 */
#include "host/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace host {

Shape CapsuleCollider::WorldShape() const {
    Vec3 origin, axes[3], scale;
    WorldFrame(origin, axes, scale);
    const Vec3 c = origin + axes[0] * (center.x * scale.x) + axes[1] * (center.y * scale.y) +
                   axes[2] * (center.z * scale.z);
    const int k = static_cast<int>(direction);
    // A capsule stays round, so the larger of the two cross scales sets its radius.
    const float r = std::abs(radius) * std::max(scale[(k + 1) % 3], scale[(k + 2) % 3]);
    // Radius 0.5 and height 2 leave 0.5; a height below the diameter leaves 0, a sphere.
    const float halfSegment = std::max(0.0f, std::abs(height) * scale[k] * 0.5f - r);
    return Shape::Capsule(c - axes[k] * halfSegment, c + axes[k] * halfSegment, r);
}

}  // namespace host
