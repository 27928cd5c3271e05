#pragma once
#include <cstdint>

#include "host/Collider.h"

namespace host {

// A cylinder with hemispherical ends along one local axis; height includes the ends.
class CapsuleCollider final : public Collider {
    HOST_COMPONENT(CapsuleCollider)
public:
    enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;
    // See Collider::center on setting these.
    void SetRadius(float r) {
        radius = r;
        ShapeChanged();
    }
    void SetHeight(float h) {
        height = h;
        ShapeChanged();
    }
    void SetDirection(Axis d) {
        direction = d;
        ShapeChanged();
    }

    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;
    Shape WorldShape() const override;
    Volume LocalVolume() const override { return {center, Vec3(radius, height, 0.0f), static_cast<float>(direction)}; }
};

}  // namespace host
