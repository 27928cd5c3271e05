#pragma once
// A collider's volume in world space, and the tests the physics needs between volumes and rays.
// Boxes are oriented (a plane is a box of no thickness); capsules are a segment with a radius.
#include <cstdint>

#include "host/Bounds.h"
#include "host/Math.h"
#include "host/Ray.h"

namespace host {

struct Shape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};  // box and sphere centre
    Vec3 axis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};  // box: orthonormal
    Vec3 half{0.0f};    // box half extents along its axes
    float radius = 0;   // sphere, capsule
    Vec3 a{0.0f}, b{0.0f};  // capsule segment

    static Shape Box(const Vec3& center, const Vec3 axes[3], const Vec3& half);
    static Shape Sphere(const Vec3& center, float radius);
    static Shape Capsule(const Vec3& a, const Vec3& b, float radius);

    Bounds ComputeBounds() const;
    bool Contains(const Vec3& p) const;
    // Entry distance along a unit direction, with the surface normal there. A ray that starts inside
    // the volume does not hit it.
    bool Raycast(const Vec3& origin, const Vec3& unitDir, float maxDistance, float& distance, Vec3& normal) const;

    static bool Overlap(const Shape& s, const Shape& t);
};

}  // namespace host
