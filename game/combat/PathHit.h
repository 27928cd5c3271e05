#pragma once
// STAND-IN until the real one lands on main.
#include "host/Behaviour.h"
#include "host/Collider.h"
#include "host/Math.h"
class Monster;
class PathHit : public host::Behaviour {
    HOST_COMPONENT(PathHit)
public:
    host::Ref<host::Collider> collider;
    host::Ref<::Monster> monster;
    void TakeDamage(int32_t damage, const host::Vec3& pointHit);
};
