#pragma once
// One hit box of a monster: the entry through which weapons damage it.
#include "host/Behaviour.h"
#include "host/Collider.h"
#include "host/Math.h"

class Monster;

class PathHit : public host::Behaviour {
    HOST_COMPONENT(PathHit)
public:
    host::Ref<host::Collider> collider;
    host::Ref<::Monster> monster;

    PathHit() = default;
    PathHit(const PathHit&) = default;

    void TakeDamage(int32_t damage, const host::Vec3& pointHit);

    // Out of line: remapping the monster reference needs the complete Monster type.
    void VisitReferences(host::ReferenceVisitor& visitor) override;
};
