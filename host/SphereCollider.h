#pragma once
#include "host/Collider.h"

namespace host {

class SphereCollider final : public Collider {
    HOST_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;  // scaled by the object's largest scale (see Collider::center on setting it)
    void SetRadius(float r) {
        radius = r;
        ShapeChanged();
    }

    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;
    Shape WorldShape() const override;
    Volume LocalVolume() const override { return {center, Vec3(radius, 0.0f, 0.0f), 0.0f}; }
};

}  // namespace host
