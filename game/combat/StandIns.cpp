// STAND-IN until the real ones land on main.
#include "game/combat/BonusItem.h"
#include "game/combat/Effect.h"
#include "game/combat/Monster.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/PathHit.h"
void PathHit::TakeDamage(int32_t damage, const host::Vec3&) { if (monster) monster->hp -= damage; }
void Effect::DestroyNow(float) {}
Effect* ObjectPool::InstantiateEffect(EffectType) { return nullptr; }
void BonusItem::OnRecive() {}
