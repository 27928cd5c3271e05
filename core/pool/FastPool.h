#pragma once
// FastPool: a last-in-first-out cache of inactive clones of one object template.
//
// Taking an object out pops the most recently returned clone, places it, activates it and notifies it
// ("OnFastInstantiate", see PoolItemNotificationType); with an empty cache a fresh clone is made
// instead, which gets the host's creation callbacks and no notification. Putting an object back
// pushes it, notifies it ("OnFastDestroy") and deactivates it; when the cache already holds Capacity
// objects (Capacity > 0) the object is destroyed at the end of the frame instead, untouched.
// Once the cache holds objects, a take-out and put-back cycle allocates nothing.
//
// With WarmOnLoad, Init makes one inactive copy of the template in the scene, named after the template
// with "_SceneSource", under the root node, and every clone is made from that copy. The copy is made
// inactive before it is woken, so its behaviours never run: it is a source, not a live object. Clones
// carry the template's own name.
//
// A pool is not copyable: two copies of a live pool would hand out the same cached objects. It moves
// (the designer lists hold pools by value), and CopySettings gives a fresh, unbuilt pool with the same
// designer data, which is what a cloned manager lists.
//
// The pool trusts its callers: it does not check that an object came from it or is not already
// cached. Return each object once, to the pool it came from.
//
// CoClearCache is a routine of this pool run by some behaviour: the pool must outlive it (the manager
// keeps its pools alive while its own slow clearing runs).
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "core/pool/PoolItemNotificationType.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "host/SceneObject.h"

namespace Kestrel::Core::Runtime::Pool {

class FastPool {
public:
    // A pool described by designer data (FastPoolManager::predefinedPools); Init builds it.
    FastPool() = default;
    FastPool(host::SceneObject* prefab, host::Transform* rootTransform, bool warmOnLoad, int32_t preloadCount,
             int32_t capacity);
    FastPool(int32_t id, host::SceneObject* prefab, host::Transform* rootTransform, bool warmOnLoad,
             int32_t preloadCount, int32_t capacity);
    FastPool(const FastPool&) = delete;
    FastPool& operator=(const FastPool&) = delete;
    FastPool(FastPool&&) = default;
    FastPool& operator=(FastPool&&) = default;

    // An unbuilt pool with this one's designer data (source, sizes, notification and flags).
    FastPool CopySettings() const;

    int32_t ID() const { return _id; }
    bool IsValid() const { return _isValid; }

    // --- designer data --------------------------------------------------------------------------
    host::Ref<host::SceneObject> sourcePrefab;
    int32_t Capacity = 0;  // 0 or less: unlimited
    int32_t PreloadCount = 0;
    PoolItemNotificationType NotificationType = PoolItemNotificationType::None;
    bool WarmOnLoad = true;
    bool ParentOnCache = false;
    bool useCustomID = false;
    int32_t customID = -1;

    // The current source's name (the scene copy's once warmed); empty when the source is gone.
    std::string Name() const;
    int32_t Cached() const { return static_cast<int32_t>(cache.size()); }

    bool Init(host::Transform* rootTransform);

    host::SceneObject* FastInstantiate(host::Transform* parent = nullptr);
    host::SceneObject* FastInstantiate(const host::Vec3& position, const host::Quat& rotation,
                                       host::Transform* parent = nullptr);
    template <std::derived_from<host::Component> T>
    T* FastInstantiate(host::Transform* parent = nullptr) {
        host::SceneObject* o = FastInstantiate(parent);
        return o ? o->Get<T>() : nullptr;
    }
    template <std::derived_from<host::Component> T>
    T* FastInstantiate(const host::Vec3& position, const host::Quat& rotation, host::Transform* parent = nullptr) {
        host::SceneObject* o = FastInstantiate(position, rotation, parent);
        return o ? o->Get<T>() : nullptr;
    }

    void FastDestroy(host::SceneObject* sceneObject);
    template <std::derived_from<host::Component> T>
    void FastDestroy(T* component) {
        FastDestroy(component && component->IsAlive() ? &component->Owner() : nullptr);
    }

    void ClearCache();
    host::Routine CoClearCache();

    // Cloned references to the source and the root node follow a cloned owner.
    void VisitReferences(host::ReferenceVisitor& visitor);

private:
    host::SceneObject* MakeClone(const host::Vec3& position, const host::Quat& rotation, host::Transform* parent);

    int32_t _id = 0;
    bool _isValid = false;
    int32_t cached_internal = 0;
    std::string cloneName;  // the template's: clones of the scene copy are named after the template
    std::vector<host::Ref<host::SceneObject>> cache;
    host::Ref<host::Transform> parentTransform;
    host::EndOfFrame waitEndFrame;
};

}  // namespace Kestrel::Core::Runtime::Pool
