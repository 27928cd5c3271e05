#pragma once
// The base of every collider. A collider takes part in the physics while it is live in the scene (its
// object active in the hierarchy and the collider enabled); its layer and tag are its object's.
//
// Contacts: when an overlap between two live colliders begins, at least one of them a trigger and their
// layers allowed to touch (Physics::SetLayersCollide), each side's behaviours hear OnContactBegin with
// the other collider: those on the collider's own object, and those on the object of the nearest rigid
// body above it when that is another object. Colliders of one rigid body never contact each other.
// A collider that is switched off and on again starts afresh: overlaps that still hold begin again at
// the next physics step.
#include <cstddef>
#include <cstdint>

#include "host/Bounds.h"
#include "host/Component.h"
#include "host/Math.h"
#include "host/RaycastHit.h"
#include "host/Ray.h"
#include "host/Shape.h"

namespace host {

class RigidBody;
class Transform;

class Collider : public Component {
public:
    bool isTrigger = false;
    // Local offset of the volume. Its setter, and those of each collider's size, tell the physics at
    // once, so the very next ray cast sees the new volume; a field written directly is seen by ray
    // casts only from the next physics step on (contacts always read the volume afresh).
    Vec3 center{0.0f};
    void SetCenter(const Vec3& c) {
        center = c;
        ShapeChanged();
    }
    // Bumped by every shape setter, of any collider: the physics re-reads bounds when it moves.
    static uint64_t ShapeEpoch() { return shapeEpoch_; }

    ~Collider() override;

    virtual Shape WorldShape() const = 0;
    // The world bounds of WorldShape(), computed without building the shape where a collider can.
    virtual Bounds WorldBounds() const { return WorldShape().ComputeBounds(); }
    // The same for a live collider given its own transform, which the physics holds: a box reads the
    // matrix without going through its object.
    virtual Bounds WorldBoundsOn(const Transform& own) const {
        (void)own;
        return WorldBounds();
    }
    // The collider's own fields its world volume is made of, besides its transform's pose: the physics
    // keeps a still collider's bounds while neither these nor the pose have changed.
    struct Volume {
        Vec3 center{0.0f};
        Vec3 dims{0.0f};
        float extra = 0;
    };
    virtual Volume LocalVolume() const = 0;
    // The nearest rigid body on this object or above it, or null.
    RigidBody* AttachedRigidBody() const;
    int32_t Layer() const;
    // Casts against this collider alone, whatever its layer.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

protected:
    Collider() = default;
    static void ShapeChanged() { ++shapeEpoch_; }
    Collider(const Collider& other);

    void OnSceneEnable() override;
    void OnSceneDisable() override;
    void OnLayerChanged() override;

    // World-space frame of the collider's object: position, unit axes and the scale along each.
    void WorldFrame(Vec3& origin, Vec3 axes[3], Vec3& scale) const;
    // Bounds of a box of the given local centre and half size in the object's frame.
    Bounds LocalBoxBounds(const Vec3& localCenter, const Vec3& half) const;
    // ... given the object's world matrix. Always in line: returned through memory the bounds stall
    // the contact pass, which reads them back at once.
    [[gnu::always_inline]] static Bounds BoxBounds(const Mat4& m, const Vec3& localCenter, const Vec3& half) {
        // The extents of a transformed box are the absolute matrix times its half size; no square roots.
        // The centre as the matrix product would give it, term for term, without the call.
        const Vec4 c4 = (m[0] * localCenter.x + m[1] * localCenter.y) + (m[2] * localCenter.z + m[3]);
        const Vec3 c(c4);
        const Vec3 e = glm::abs(Vec3(m[0])) * half.x + glm::abs(Vec3(m[1])) * half.y + glm::abs(Vec3(m[2])) * half.z;
        return {c - e, c + e};
    }

private:
    friend class PhysicsWorld;
    uint32_t serial_ = 0;  // changes each time the collider comes alive; 0 while it is not
    static inline thread_local uint64_t shapeEpoch_ = 0;
    size_t slot_ = SIZE_MAX;
};

}  // namespace host
