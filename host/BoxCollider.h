#pragma once
#include "host/Collider.h"
#include "host/Transform.h"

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
    // In line where the class is known (the contact pass), so the bounds stay in registers.
    [[gnu::always_inline]] Bounds WorldBoundsOn(const Transform& own) const override {
        return BoxBounds(own.LocalToWorld(), center, glm::abs(size) * 0.5f);
    }
};

}  // namespace host
