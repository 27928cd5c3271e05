/*
 * Turns a kind into an index into one of three template lists, then takes an object from the pool
 * kept for that template or gives one back to it. Both directions repeat the same lookup, so an
 * object must be returned under the kind it was taken with, or it goes to another template's pool.
 * A kind with no template is logged and ends in null or in nothing being returned.
 */
#include "game/combat/ObjectPool.h"

#include <string>

#include "core/pool/FastPoolManager.h"
#include "game/combat/BonusItem.h"
#include "game/combat/Effect.h"
#include "game/combat/Monster.h"
#include "host/Log.h"

using Kestrel::Core::Runtime::Pool::FastPoolManager;

namespace {

template <class T>
host::SceneObject* TemplateOf(const std::vector<host::Ref<T>>& list, size_t index, const char* what) {
    // An index past the end and an empty slot both become null here, so one error covers both.
    T* t = index < list.size() ? list[index].Get() : nullptr;
    if (!t) {
        host::Log::Error(std::string("Pool: no ") + what + " template at index " + std::to_string(index));
        return nullptr;
    }
    return &t->Owner();
}

template <class T>
T* Take(const std::vector<host::Ref<T>>& list, size_t index, const char* what, const host::Vec3& position,
        const host::Quat& rotation) {
    host::SceneObject* source = TemplateOf(list, index, what);
    if (!source) return nullptr;
    auto pool = FastPoolManager::GetPool(source, true);
    if (!pool) return nullptr;
    T* item = pool->template FastInstantiate<T>(position, rotation);
    if (!item) host::Log::Error(std::string("Pool: the ") + what + " pool handed out no object");
    return item;
}

template <class T>
void Give(const std::vector<host::Ref<T>>& list, size_t index, host::SceneObject* go, const char* what) {
    // Checked before the template lookup, so a null or dead object never reaches a pool.
    if (!go || !go->IsAlive()) {
        host::Log::Error(std::string("Pool: returning a missing ") + what);
        return;
    }
    host::SceneObject* source = TemplateOf(list, index, what);
    if (!source) return;
    if (auto pool = FastPoolManager::GetPool(source, true)) pool->FastDestroy(go);
}

}  // namespace

Monster* ObjectPool::InstantiateMonster(MonsterType monsterType, const host::Vec3& position) {
    return Take(monster, static_cast<size_t>(monsterType), "monster", position, host::kIdentity);
}

void ObjectPool::DestroyMonster(host::SceneObject* go, MonsterType monsterType) {
    Give(monster, static_cast<size_t>(monsterType), go, "monster");
}

Effect* ObjectPool::InstantiateEffect(EffectType effectType, const host::Vec3& position, const host::Quat& rotation) {
    return Take(effects, static_cast<size_t>(effectType), "effect", position, rotation);
}

void ObjectPool::DestroyEffect(EffectType effectType, host::SceneObject* go) {
    Give(effects, static_cast<size_t>(effectType), go, "effect");
}

Effect* ObjectPool::InstantiateHitMonster(MonsterType monsterType, const host::Vec3& position) {
    const auto value = static_cast<uint8_t>(monsterType);
    // Tested before the shift below, so a value above Bat never picks an unrelated effect. This
    // path returns null without logging.
    if (value > static_cast<uint8_t>(MonsterType::Bat)) return nullptr;
    // Hit effects sit one place above their monster types: monster value 0 takes effect value 1,
    // and value 2 takes effect value 3.
    return InstantiateEffect(static_cast<EffectType>(value + 1), position);
}

BonusItem* ObjectPool::InstantiateBonus(BonusType bonusType, const host::Vec3& position) {
    return Take(bonus, static_cast<size_t>(bonusType), "bonus", position, host::kIdentity);
}

void ObjectPool::DestroyBonus(BonusType bonusType, host::SceneObject* go) {
    Give(bonus, static_cast<size_t>(bonusType), go, "bonus");
}

void ObjectPool::VisitReferences(host::ReferenceVisitor& visitor) {
    // A template list added to the class has to be passed here too, or the visitor never sees its
    // references.
    visitor(monster);
    visitor(effects);
    visitor(bonus);
}
