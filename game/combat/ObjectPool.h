#pragma once
// The pool facade: maps a monster, effect or bonus kind to its object template and takes objects
// from, or returns them to, that template's core pool (created on first use).
#include <string_view>
#include <vector>

#include "game/data/BonusType.h"
#include "game/data/EffectType.h"
#include "game/data/MonsterType.h"
#include "host/Math.h"
#include "host/Object.h"

class Monster;
class Effect;
class BonusItem;
namespace host {
class SceneObject;
}

class ObjectPool {
public:
    static constexpr std::string_view DefaultName = "Pool";
    static constexpr std::string_view MenuPath = "GameData/Pool";

    std::vector<host::Ref<Monster>> monster;   // by MonsterType
    std::vector<host::Ref<Effect>> effects;    // by EffectType
    std::vector<host::Ref<BonusItem>> bonus;   // by BonusType; slot 0 (None) unused

    // Each returns null, with an error logged, when the kind has no template. An object is placed
    // (position, and rotation where given) before it is switched on: an effect plays its burst the
    // moment it comes alive, so one moved after that would burst where it was last used.
    Monster* InstantiateMonster(MonsterType monsterType, const host::Vec3& position = host::Vec3(0.0f));
    void DestroyMonster(host::SceneObject* go, MonsterType monsterType);
    Effect* InstantiateEffect(EffectType effectType, const host::Vec3& position = host::Vec3(0.0f),
                              const host::Quat& rotation = host::kIdentity);
    void DestroyEffect(EffectType effectType, host::SceneObject* go);
    // The hit effect that matches the monster type; null for a value outside the enumeration.
    Effect* InstantiateHitMonster(MonsterType monsterType, const host::Vec3& position = host::Vec3(0.0f));
    BonusItem* InstantiateBonus(BonusType bonusType, const host::Vec3& position = host::Vec3(0.0f));
    void DestroyBonus(BonusType bonusType, host::SceneObject* go);

    void VisitReferences(host::ReferenceVisitor& visitor);
};
