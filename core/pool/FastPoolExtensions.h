#pragma once
// Shortcuts on a template or a pooled object: one registry lookup, then one pool call. Lookups by
// template create a missing pool (see FastPoolManager::GetPool); when the lookup yields no pool, its
// error is the only thing logged and nothing else happens.
//
// Each operation exists as a static of FastPoolExtensions and as a free function of this namespace
// taking the template or object first.
#include <cstdint>

#include "core/pool/FastPoolManager.h"
#include "host/Math.h"

namespace Kestrel::Core::Runtime::Pool {

struct FastPoolExtensions {
    static host::SceneObject* FastInstantiate(host::SceneObject* sourcePrefab, host::Transform* parentTransform);
    static host::SceneObject* FastInstantiate(host::SceneObject* sourcePrefab, const host::Vec3& position,
                                              const host::Quat& rotation, host::Transform* parentTransform);
    static host::SceneObject* FastInstantiate(host::SceneObject* sourcePrefab, int32_t poolID,
                                              host::Transform* parentTransform);
    static host::SceneObject* FastInstantiate(host::SceneObject* sourcePrefab, int32_t poolID,
                                              const host::Vec3& position, const host::Quat& rotation,
                                              host::Transform* parentTransform);

    static void FastDestroy(host::SceneObject* objectToDestroy, host::SceneObject* sourcePrefab);
    static void FastDestroy(host::SceneObject* objectToDestroy, host::Component* sourcePrefab);
    static void FastDestroy(host::SceneObject* objectToDestroy, const FastPoolManager::PoolPtr& pool);
    static void FastDestroy(host::SceneObject* objectToDestroy, int32_t poolID);
};

inline host::SceneObject* FastInstantiate(host::SceneObject* sourcePrefab, host::Transform* parentTransform) {
    return FastPoolExtensions::FastInstantiate(sourcePrefab, parentTransform);
}
inline host::SceneObject* FastInstantiate(host::SceneObject* sourcePrefab, const host::Vec3& position,
                                          const host::Quat& rotation, host::Transform* parentTransform) {
    return FastPoolExtensions::FastInstantiate(sourcePrefab, position, rotation, parentTransform);
}
inline host::SceneObject* FastInstantiate(host::SceneObject* sourcePrefab, int32_t poolID,
                                          host::Transform* parentTransform) {
    return FastPoolExtensions::FastInstantiate(sourcePrefab, poolID, parentTransform);
}
inline host::SceneObject* FastInstantiate(host::SceneObject* sourcePrefab, int32_t poolID, const host::Vec3& position,
                                          const host::Quat& rotation, host::Transform* parentTransform) {
    return FastPoolExtensions::FastInstantiate(sourcePrefab, poolID, position, rotation, parentTransform);
}
inline void FastDestroy(host::SceneObject* objectToDestroy, host::SceneObject* sourcePrefab) {
    FastPoolExtensions::FastDestroy(objectToDestroy, sourcePrefab);
}
inline void FastDestroy(host::SceneObject* objectToDestroy, host::Component* sourcePrefab) {
    FastPoolExtensions::FastDestroy(objectToDestroy, sourcePrefab);
}
inline void FastDestroy(host::SceneObject* objectToDestroy, const FastPoolManager::PoolPtr& pool) {
    FastPoolExtensions::FastDestroy(objectToDestroy, pool);
}
inline void FastDestroy(host::SceneObject* objectToDestroy, int32_t poolID) {
    FastPoolExtensions::FastDestroy(objectToDestroy, poolID);
}

}  // namespace Kestrel::Core::Runtime::Pool
