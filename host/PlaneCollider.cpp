/*
 * Treats the plane as a box of zero thickness along local y, so the box shape and box bounds
 * helpers serve it unchanged.
 */
#include "host/PlaneCollider.h"

#include <cmath>

#include "host/Transform.h"

namespace host {

Shape PlaneCollider::WorldShape() const {
    Vec3 origin, axes[3], scale;
    WorldFrame(origin, axes, scale);
    const Vec3 c = origin + axes[0] * (center.x * scale.x) + axes[1] * (center.y * scale.y) +
                   axes[2] * (center.z * scale.z);
    // size.y pairs with scale.z, as it runs along local z: 10 at z scale 2 gives a half extent of
    // 10.
    return Shape::Box(c, axes, Vec3(std::abs(size.x) * scale.x * 0.5f, 0.0f, std::abs(size.y) * scale.z * 0.5f));
}

Bounds PlaneCollider::WorldBounds() const {
    return LocalBoxBounds(center, Half());
}

Bounds PlaneCollider::WorldBoundsOn(const Transform& own) const { return BoxBounds(own.LocalToWorld(), center, Half()); }

}  // namespace host
