#pragma once
#include "host/Collider.h"

namespace host {

class BoxCollider final : public Collider {
    HOST_COMPONENT(BoxCollider)
public:
    Vec3 size{1.0f};  // local size, scaled by the object (see Collider::center on setting it)
    void SetSize(const Vec3& s) {
        size = s;
        ShapeChanged();
    }

    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;
    Shape WorldShape() const override;
    Volume LocalVolume() const override { return {center, size, 0.0f}; }
    Bounds WorldBounds() const override;
    Bounds WorldBoundsOn(const Transform& own) const override;
};

}  // namespace host
