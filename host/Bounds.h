/*
 * Holds a box as two corners and derives the rest from them. The tests include the faces, so boxes
 * that merely touch intersect; they rely on min not exceeding max on each axis.
 */
#pragma once
// An axis-aligned box in world space.
#include <algorithm>

#include "host/Math.h"

namespace host {

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    static Bounds FromCenterSize(const Vec3& center, const Vec3& size) {
        // A negative size counts by its magnitude, which keeps the corners in order: centre 1 and
        // size -4 give -1 to 3.
        const Vec3 h = glm::abs(size) * 0.5f;
        return {center - h, center + h};
    }
};

}  // namespace host
