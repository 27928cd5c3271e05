#include "game/combat/PathHit.h"

#include "game/combat/Monster.h"
#include "host/Log.h"
#include "host/SceneObject.h"

void PathHit::TakeDamage(int32_t damage, const host::Vec3& pointHit) {
    Monster* m = monster.Get();
    if (!m) {
        host::Log::Error("PathHit: " + Owner().Name() + " belongs to no monster");
        return;
    }
    m->TakeDamage(damage);
    m->HitEffect(pointHit);
}

void PathHit::VisitReferences(host::ReferenceVisitor& visitor) {
    visitor(collider);
    visitor(monster);
}
