/*
 * Keeps the id-to-pool registry of the one live manager and routes the static calls to it. OnWake
 * claims the instance, then builds and registers the predefined pools; before that, lookups get
 * null from Present and return empty. GetPool searches by key and on a miss hands over to
 * CreatePool, which searches again, builds and registers. PoolMap keeps two structures in step: a
 * vector that gives the iteration order and a hash index from id to vector slot.
 */
#include "core/pool/FastPoolManager.h"

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Pool {

namespace {
// A destroyed host object counts as empty just like a null pointer; null is tested first because
// IsAlive is called through the pointer.
bool IsEmpty(const host::Object* o) { return !o || !o->IsAlive(); }
}  // namespace

// --- PoolMap ------------------------------------------------------------------------------------

FastPoolManager::PoolPtr FastPoolManager::PoolMap::Find(int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

void FastPoolManager::PoolMap::Add(int32_t id, PoolPtr pool) {
    // The slot is the size before the append, so a third pool gets slot 2. The id must be absent:
    // emplace would keep the old slot while the new entry was still appended.
    index_.emplace(id, entries_.size());
    entries_.emplace_back(id, std::move(pool));
}

void FastPoolManager::PoolMap::Remove(int32_t id) {
    auto it = index_.find(id);
    if (it == index_.end()) return;
    const size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Erasing shifts the later entries down, so their slots are rewritten. With ids 7, 9, 4 in
    // slots 0, 1, 2, removing 9 moves 4 to slot 1.
    for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
}

// --- the manager --------------------------------------------------------------------------------

FastPoolManager::FastPoolManager(const FastPoolManager& other) : host::Behaviour(other) {
    predefinedPools.reserve(other.predefinedPools.size());
    // FastPool cannot be copied, so each listed pool is rebuilt from its settings.
    for (const FastPool& p : other.predefinedPools) predefinedPools.push_back(p.CopySettings());
}

FastPoolManager* FastPoolManager::Present() {
    FastPoolManager* m = _instance.Get();
    if (!m) host::Log::Error("FastPoolManager is not present in the scene!");
    return m;
}

void FastPoolManager::OnWake() {
    if (_instance) {
        host::Log::Error("You cannot have more than one instance of FastPoolManager in the scene!");
        predefinedPools.clear();
        return;
    }
    // Set, with the node and an empty registry, before any pool is built, so a clone that wakes
    // during Init already finds a working manager.
    _instance = this;
    curTransform = &GetTransform();
    pools = PoolMap{};
    // Taken out first: a pool's clones wake while it is built and may reach the manager.
    std::vector<FastPool> listed;
    listed.swap(predefinedPools);
    for (FastPool& p : listed) {
        auto pool = std::make_shared<FastPool>(std::move(p));
        // A pool whose Init fails is dropped and never registered.
        if (!pool->Init(curTransform.Get())) continue;
        const int32_t id = pool->ID();
        // The first pool in list order keeps the id.
        if (pools.Contains(id)) {
            host::Log::Error(
                "FastPoolManager has a several pools with the same ID. Please make sure that all your pools have "
                "unique IDs");
            continue;
        }
        pools.Add(id, std::move(pool));
    }
}

void FastPoolManager::VisitReferences(host::ReferenceVisitor& visitor) {
    for (FastPool& p : predefinedPools) p.VisitReferences(visitor);
    visitor(curTransform);
}

FastPoolManager::PoolPtr FastPoolManager::CreatePool(host::SceneObject* prefab, bool warmOnLoad,
                                                     int32_t preloadCount, int32_t capacity) {
    if (IsEmpty(prefab)) {
        host::Log::Error("Creating pool with null object");
        return nullptr;
    }
    FastPoolManager* m = Present();
    if (!m) return nullptr;
    const int32_t key = prefab->InstanceId();
    // An existing pool is returned unchanged, so the warm, preload and capacity arguments count
    // only for the call that creates it.
    if (PoolPtr found = m->pools.Find(key)) return found;
    auto pool = std::make_shared<FastPool>(prefab, m->curTransform.Get(), warmOnLoad, preloadCount, capacity);
    m->pools.Add(key, pool);
    return pool;
}

FastPoolManager::PoolPtr FastPoolManager::CreatePool(int32_t id, host::SceneObject* prefab, bool warmOnLoad,
                                                     int32_t preloadCount, int32_t capacity) {
    if (IsEmpty(prefab)) {
        host::Log::Error("Creating pool with null object");
        return nullptr;
    }
    FastPoolManager* m = Present();
    if (!m) return nullptr;
    if (PoolPtr found = m->pools.Find(id)) return found;
    auto pool = std::make_shared<FastPool>(id, prefab, m->curTransform.Get(), warmOnLoad, preloadCount, capacity);
    m->pools.Add(id, pool);
    return pool;
}

FastPoolManager::PoolPtr FastPoolManager::GetPool(host::SceneObject* prefab, bool /*createIfNotExists*/) {
    // The default preload is 5; the id and component overloads use 0.
    return GetPool(prefab, 5, true);
}

FastPoolManager::PoolPtr FastPoolManager::GetPool(host::SceneObject* prefab, int32_t preloadCount,
                                                  bool /*createIfNotExists*/) {
    if (IsEmpty(prefab)) {
        host::Log::Error("Trying to get pool for null object");
        return nullptr;
    }
    FastPoolManager* m = Present();
    if (!m) return nullptr;
    if (PoolPtr found = m->pools.Find(prefab->InstanceId())) return found;
    return CreatePool(prefab, true, preloadCount, 0);
}

FastPoolManager::PoolPtr FastPoolManager::GetPool(int32_t id, host::SceneObject* prefab, bool /*createIfNotExists*/) {
    FastPoolManager* m = Present();
    if (!m) return nullptr;
    // The template is not examined when the id is known, so it may be null for a pool that exists.
    if (PoolPtr found = m->pools.Find(id)) return found;
    return CreatePool(id, prefab, true, 0, 0);
}

FastPoolManager::PoolPtr FastPoolManager::GetPool(host::Component* component, bool /*createIfNotExists*/) {
    if (IsEmpty(component)) {
        host::Log::Error("Trying to get pool for null object");
        return nullptr;
    }
    host::SceneObject* prefab = &component->Owner();
    FastPoolManager* m = Present();
    if (!m) return nullptr;
    if (PoolPtr found = m->pools.Find(prefab->InstanceId())) return found;
    return CreatePool(prefab, true, 0, 0);
}

void FastPoolManager::CreatPoolIfNotExisted(host::SceneObject* prefab, bool warmOnLoad, int32_t preloadCount,
                                            int32_t capacity) {
    // Returns silently here, whereas CreatePool would log an error.
    if (IsEmpty(prefab)) return;
    FastPoolManager* m = Present();
    if (!m || m->pools.Contains(prefab->InstanceId())) return;
    CreatePool(prefab, warmOnLoad, preloadCount, capacity);
}

void FastPoolManager::DestroyPool(const PoolPtr& pool) {
    if (!pool) {
        host::Log::Error("Trying to destroy a null pool");
        return;
    }
    // Clearing works on the handle itself, so the cache is emptied even when no manager is left;
    // only the removal needs one.
    pool->ClearCache();
    if (FastPoolManager* m = _instance.Get()) m->pools.Remove(pool->ID());
}

host::Routine FastPoolManager::CoDestroyPoolSlowly() {
    if (pools.empty()) co_return;
    std::vector<PoolPtr> snapshot;
    snapshot.reserve(pools.size());
    // Iterating the registry across a co_await would break if a pool were added or removed
    // meanwhile. The copied pointers also keep each pool alive while its routine is suspended.
    for (const auto& [id, pool] : pools) snapshot.push_back(pool);
    for (const PoolPtr& pool : snapshot) {
        host::RoutineHandle clearing = StartRoutine(pool->CoClearCache());
        // Waits for one pool to finish before starting the next. The pools stay registered
        // afterwards.
        co_await clearing;
    }
}

}  // namespace Kestrel::Core::Runtime::Pool
