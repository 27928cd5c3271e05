/*
 * Builds the oriented box in world space from the object's frame, and gets its bounds from the
 * matrix without making the shape.
 */
#include "host/BoxCollider.h"

#include "host/Transform.h"

namespace host {

Shape BoxCollider::WorldShape() const {
    Vec3 origin, axes[3], scale;
    WorldFrame(origin, axes, scale);
    const Vec3 c = origin + axes[0] * (center.x * scale.x) + axes[1] * (center.y * scale.y) +
                   axes[2] * (center.z * scale.z);
    // Half sizes: a size of 2 at scale 3 gives 3.
    return Shape::Box(c, axes, glm::abs(size) * scale * 0.5f);
}

Bounds BoxCollider::WorldBounds() const {
    return LocalBoxBounds(center, glm::abs(size) * 0.5f);
}

}  // namespace host
