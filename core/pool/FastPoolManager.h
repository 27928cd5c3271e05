#pragma once
// FastPoolManager: the scene's registry of pools, keyed by integer pool id.
//
// Place one in the scene. The first manager that wakes becomes Instance, builds the pools listed in
// predefinedPools under its own node and empties the list. The static operations work on Instance's
// registry: a pool is keyed by its template's instance id, or by the id the caller gives. Lookups
// never fail for a present template: a missing pool is created (warm on load, unlimited capacity).
//
// Choices of ours:
// - A second manager logs the error and builds none of its own predefined pools (they would belong to
//   no registry and their clones would be stranded in the scene); its list is emptied all the same.
// - With no manager woken (or the last one destroyed), the static operations log
//   "FastPoolManager is not present in the scene!" and return empty.
// - Pools are shared: callers holding a pool keep it usable after DestroyPool or the manager's end.
// - The registry iterates in the order pools were added; CoDestroyPoolSlowly works on the pools
//   registered when it starts, so pools added or destroyed meanwhile do not disturb it.
#include <concepts>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/pool/FastPool.h"
#include "host/Behaviour.h"
#include "host/Routine.h"

namespace Kestrel::Core::Runtime::Pool {

class FastPoolManager : public host::Behaviour {
    HOST_COMPONENT(FastPoolManager)
public:
    using PoolPtr = std::shared_ptr<FastPool>;

    // Pools by id, in the order they were registered.
    class PoolMap {
    public:
        using Entry = std::pair<int32_t, PoolPtr>;
        PoolPtr Find(int32_t id) const;
        bool Contains(int32_t id) const { return index_.contains(id); }
        size_t size() const { return entries_.size(); }
        bool empty() const { return entries_.empty(); }
        std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
        std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    private:
        friend class FastPoolManager;
        void Add(int32_t id, PoolPtr pool);
        void Remove(int32_t id);
        std::vector<Entry> entries_;
        std::unordered_map<int32_t, size_t> index_;
    };

    FastPoolManager() = default;
    // A copy takes the designer data only; its registry is its own, built when it wakes.
    FastPoolManager(const FastPoolManager& other);

    static const host::Ref<FastPoolManager>& Instance() { return _instance; }

    std::vector<FastPool> predefinedPools;
    const PoolMap& Pools() const { return pools; }

    static PoolPtr CreatePool(host::SceneObject* prefab, bool warmOnLoad, int32_t preloadCount, int32_t capacity);
    static PoolPtr CreatePool(int32_t id, host::SceneObject* prefab, bool warmOnLoad, int32_t preloadCount,
                              int32_t capacity);
    template <std::derived_from<host::Component> T>
    static PoolPtr CreatePoolC(T* component, bool warmOnLoad, int32_t preloadCount, int32_t capacity) {
        if (!component || !component->IsAlive()) return nullptr;
        return CreatePool(&component->Owner(), warmOnLoad, preloadCount, capacity);
    }

    // createIfNotExists is kept for callers' clarity; a missing pool is always created.
    static PoolPtr GetPool(host::SceneObject* prefab, bool createIfNotExists);
    static PoolPtr GetPool(host::SceneObject* prefab, int32_t preloadCount, bool createIfNotExists);
    static PoolPtr GetPool(int32_t id, host::SceneObject* prefab, bool createIfNotExists);
    static PoolPtr GetPool(host::Component* component, bool createIfNotExists);

    static void CreatPoolIfNotExisted(host::SceneObject* prefab, bool warmOnLoad, int32_t preloadCount,
                                      int32_t capacity);
    // Destroys the pool's cached objects (at the end of the frame) and unregisters it. Objects that
    // are out of the pool are left alone.
    static void DestroyPool(const PoolPtr& pool);

    // Empties every registered pool's cache, one object per frame, pool after pool. Start it on this
    // manager: StartRoutine(manager.CoDestroyPoolSlowly()).
    host::Routine CoDestroyPoolSlowly();

    void OnWake() override;
    void VisitReferences(host::ReferenceVisitor& visitor) override;

private:
    static FastPoolManager* Present();

    static inline host::Ref<FastPoolManager> _instance;
    PoolMap pools;
    host::Ref<host::Transform> curTransform;
};

}  // namespace Kestrel::Core::Runtime::Pool
