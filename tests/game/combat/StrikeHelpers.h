#pragma once
#include "game/combat/PathHit.h"
#include "host/Physics.h"
#include "host/SceneObject.h"

// What a weapon does to hit a monster: a ray down onto the monster layer, then the hit box's PathHit.
inline bool StrikeFromAbove(const host::Vec3& at, int32_t damage) {
    host::RaycastHit hit;
    if (!host::Physics::Raycast({at + host::Vec3(0, 20, 0), {0, -1, 0}}, hit, 100.0f, 1u << 10)) return false;
    auto* ph = hit.collider->Owner().Get<PathHit>();
    if (!ph) return false;
    ph->TakeDamage(damage, hit.point);
    return true;
}
