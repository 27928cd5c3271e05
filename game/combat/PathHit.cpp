/*
 * Passes a blow on one hit box to the monster that owns it and shows the damage number.
 */
#include "game/combat/PathHit.h"

#include "game/combat/Monster.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "ui/DamageNumbers.h"

void PathHit::TakeDamage(int32_t damage, const host::Vec3& pointHit) {
    Monster* m = monster.Get();
    if (!m) {
        host::Log::Error("PathHit: " + Owner().Name() + " belongs to no monster");
        return;
    }
    // Read before the damage is applied, so the blow that brings Hp down to 0 still counts as
    // landed and shows its number.
    const bool alive = m->monsterIndie.Hp > 0;
    m->TakeDamage(damage);
    m->HitEffect(pointHit);
    // Only a blow that landed shows what it took; a dead body takes nothing.
    if (auto* numbers = DamageNumbers::Current(); numbers && alive)
        numbers->ShowDamage(pointHit, damage, m->monsterIndie.Hp <= 0);
}

void PathHit::VisitReferences(host::ReferenceVisitor& visitor) {
    visitor(collider);
    visitor(monster);
}
