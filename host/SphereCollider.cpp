/*
 * Places the sphere in the world; a radius of -0.5 under scales 1, 2 and 3 becomes 1.5, since its
 * sign is dropped.
 */
#include "host/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace host {

Shape SphereCollider::WorldShape() const {
    Vec3 origin, axes[3], scale;
    WorldFrame(origin, axes, scale);
    const Vec3 c = origin + axes[0] * (center.x * scale.x) + axes[1] * (center.y * scale.y) +
                   axes[2] * (center.z * scale.z);
    return Shape::Sphere(c, std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace host
