#pragma once
#include <cmath>

#include "host/Collider.h"

namespace host {

// A flat rectangle in the object's local x-z plane, facing local +y: the ground, or a hit plane that
// rays through the screen land on.
class PlaneCollider final : public Collider {
    HOST_COMPONENT(PlaneCollider)
public:
    Vec2 size{10.0f, 10.0f};  // local x and z extents, scaled by the object (see Collider::center)
    void SetSize(const Vec2& s) {
        size = s;
        ShapeChanged();
    }

    PlaneCollider() = default;
    PlaneCollider(const PlaneCollider&) = default;
    Shape WorldShape() const override;
    Volume LocalVolume() const override { return {center, Vec3(size.x, size.y, 0.0f), 0.0f}; }
    Bounds WorldBounds() const override;
    Bounds WorldBoundsOn(const Transform& own) const override;

private:
    Vec3 Half() const { return Vec3(std::abs(size.x) * 0.5f, 0.0f, std::abs(size.y) * 0.5f); }
};

}  // namespace host
