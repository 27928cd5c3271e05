/*
 * Ties colliders to the physics world and supplies geometry for the concrete shapes. Coming alive
 * adds the collider to the world; layer changes and removal are passed on only when FindSystem
 * returns one. Raycast tests this shape directly, without the world.
 */
#include "host/Collider.h"

#include <cmath>

#include "host/Host.h"
#include "host/PhysicsWorld.h"
#include "host/RigidBody.h"
#include "host/SceneObject.h"

namespace host {

// The bookkeeping fields serial_ and slot_ keep their defaults, so a clone starts out
// unregistered.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() = default;

RigidBody* Collider::AttachedRigidBody() const { return Attached() ? Owner().GetInParent<RigidBody>() : nullptr; }

int32_t Collider::Layer() const { return Attached() ? Owner().Layer() : 0; }

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const float len = glm::length(ray.direction);
    // The negated tests refuse NaN as well; hit is written only on success.
    if (!(len > 0) || !(maxDistance > 0)) return false;
    const Vec3 dir = ray.direction / len;
    float d;
    Vec3 n;
    if (!WorldShape().Raycast(ray.origin, dir, maxDistance, d, n)) return false;
    hit.point = ray.origin + dir * d;
    hit.distance = d;
    hit.normal = n;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::WorldFrame(Vec3& origin, Vec3 axes[3], Vec3& scale) const {
    if (!Attached()) {
        origin = Vec3(0.0f);
        axes[0] = Vec3(1, 0, 0), axes[1] = Vec3(0, 1, 0), axes[2] = Vec3(0, 0, 1);
        scale = Vec3(1.0f);
        return;
    }
    const Mat4& m = GetTransform().LocalToWorld();
    origin = Vec3(m[3]);
    for (int i = 0; i < 3; ++i) {
        const Vec3 col(m[i]);
        const float len = glm::length(col);
        scale[i] = len;
        // Lengths are never negative, so mirroring stays in the axis: column (-2, 0, 0) gives
        // scale 2 and axis (-1, 0, 0). A collapsed column takes the plain unit axis instead of
        // dividing by zero.
        axes[i] = len > 1e-12f ? col / len : Vec3(i == 0, i == 1, i == 2);
    }
}

Bounds Collider::LocalBoxBounds(const Vec3& localCenter, const Vec3& half) const {
    if (!Attached()) return Bounds::FromCenterSize(localCenter, half * 2.0f);
    return BoxBounds(GetTransform().LocalToWorld(), localCenter, half);
}

void Collider::OnSceneEnable() { Owner().GetHost().GetSystem<PhysicsWorld>().Add(*this); }

void Collider::OnLayerChanged() {
    if (auto* w = Owner().GetHost().FindSystem<PhysicsWorld>()) w->LayerChanged(*this);
}

void Collider::OnSceneDisable() {
    if (auto* w = Owner().GetHost().FindSystem<PhysicsWorld>()) w->Remove(*this);
}

}  // namespace host
