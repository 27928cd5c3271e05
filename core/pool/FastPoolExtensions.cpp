/*
 * Turns a template, component, id or pool handle into a single FastPool call, so callers need not
 * hold a pool themselves. The template, component and id forms go through
 * FastPoolManager::GetPool, which needs a woken manager. The form that takes a PoolPtr skips the
 * registry and works without one.
 */
#include "core/pool/FastPoolExtensions.h"

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Pool {

host::SceneObject* FastPoolExtensions::FastInstantiate(host::SceneObject* sourcePrefab,
                                                       host::Transform* parentTransform) {
    // A pool created here is warmed, unlimited and preloaded with 5 clones. The local shared
    // pointer keeps it alive for the whole call, even if a waking clone unregisters it.
    auto pool = FastPoolManager::GetPool(sourcePrefab, false);
    return pool ? pool->FastInstantiate(parentTransform) : nullptr;
}

host::SceneObject* FastPoolExtensions::FastInstantiate(host::SceneObject* sourcePrefab, const host::Vec3& position,
                                                       const host::Quat& rotation, host::Transform* parentTransform) {
    auto pool = FastPoolManager::GetPool(sourcePrefab, false);
    return pool ? pool->FastInstantiate(position, rotation, parentTransform) : nullptr;
}

host::SceneObject* FastPoolExtensions::FastInstantiate(host::SceneObject* sourcePrefab, int32_t poolID,
                                                       host::Transform* parentTransform) {
    // The id alone selects the pool; the template matters only when that id is missing and a pool,
    // here without preload, has to be built.
    auto pool = FastPoolManager::GetPool(poolID, sourcePrefab, false);
    return pool ? pool->FastInstantiate(parentTransform) : nullptr;
}

host::SceneObject* FastPoolExtensions::FastInstantiate(host::SceneObject* sourcePrefab, int32_t poolID,
                                                       const host::Vec3& position, const host::Quat& rotation,
                                                       host::Transform* parentTransform) {
    auto pool = FastPoolManager::GetPool(poolID, sourcePrefab, false);
    return pool ? pool->FastInstantiate(position, rotation, parentTransform) : nullptr;
}

void FastPoolExtensions::FastDestroy(host::SceneObject* objectToDestroy, host::SceneObject* sourcePrefab) {
    if (auto pool = FastPoolManager::GetPool(sourcePrefab, false)) pool->FastDestroy(objectToDestroy);
}

void FastPoolExtensions::FastDestroy(host::SceneObject* objectToDestroy, host::Component* sourcePrefab) {
    // The component stands for its owner, whose instance id is the key.
    if (auto pool = FastPoolManager::GetPool(sourcePrefab, false)) pool->FastDestroy(objectToDestroy);
}

void FastPoolExtensions::FastDestroy(host::SceneObject* objectToDestroy, const FastPoolManager::PoolPtr& pool) {
    if (!pool) {
        host::Log::Error("Trying to destroy an object into a null pool");
        return;
    }
    pool->FastDestroy(objectToDestroy);
}

void FastPoolExtensions::FastDestroy(host::SceneObject* objectToDestroy, int32_t poolID) {
    // With no template to build from, an unknown id ends in CreatePool's null-object error and the
    // object is left as it is.
    if (auto pool = FastPoolManager::GetPool(poolID, nullptr, false)) pool->FastDestroy(objectToDestroy);
}

}  // namespace Kestrel::Core::Runtime::Pool
