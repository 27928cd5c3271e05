/*
 * Recycles scene objects cloned from one source. Init settles the id and clone name, may swap the
 * source for an inactive scene copy, and preloads by passing new clones to FastDestroy.
 * FastInstantiate takes from the back of the cache and falls back to MakeClone when it is empty;
 * FastDestroy puts objects back or, when the pool is full, has the host destroy them. Items taken
 * from or put into the cache are told through Notify, in the way NotificationType selects.
 */
#include "core/pool/FastPool.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "core/pool/IFastPoolItem.h"
#include "host/Host.h"
#include "host/Log.h"

namespace Kestrel::Core::Runtime::Pool {

namespace {

enum class Notice { Instantiate, Destroy };

// The component's pool-item part, or null. A component's class fixes where that part sits inside it,
// so the cross-cast is made once per class and its offset reused: a take-out and put-back runs no
// cast at all once the pool's classes are known.
IFastPoolItem* AsPoolItem(host::Component* c) {
    // A separate marker is needed because 0 is a valid offset: the item part may sit at the very
    // start of the component.
    constexpr std::ptrdiff_t kNotItem = PTRDIFF_MIN;
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    // One list per thread, so it needs no lock. It gains one entry for each component class met,
    // including those that are not pool items.
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(*c);
    auto* bytes = reinterpret_cast<std::byte*>(c);
    for (const Known& k : known)
        if (k.type == type) return k.offset == kNotItem ? nullptr : reinterpret_cast<IFastPoolItem*>(bytes + k.offset);
    auto* item = dynamic_cast<IFastPoolItem*>(c);
    // If the item part starts 48 bytes into the component, 48 is stored, and later components of
    // that class get their pointer by adding 48 to their address.
    known.push_back({type, item ? reinterpret_cast<std::byte*>(item) - bytes : kNotItem});
    return item;
}

void Notify(host::SceneObject& o, PoolItemNotificationType type, Notice notice) {
    const char* message = notice == Notice::Instantiate ? "OnFastInstantiate" : "OnFastDestroy";
    switch (type) {
        case PoolItemNotificationType::None:
            return;
        case PoolItemNotificationType::Interface: {
            host::Host& h = o.GetHost();
            // Index loop, guarded: a handler may add components or throw, and the pool's own state is
            // already settled by the time items hear about it.
            for (size_t i = 0; i < o.Components().size() && o.IsAlive(); ++i) {
                // Fetched anew on each turn, since a handler that adds components can make the
                // list move its storage.
                host::Component* c = o.Components()[i].get();
                IFastPoolItem* item = AsPoolItem(c);
                if (!item) continue;
                h.Guard(c, [&] {
                    if (notice == Notice::Instantiate)
                        item->OnFastInstantiate();
                    else
                        item->OnFastDestroy();
                });
            }
            return;
        }
        case PoolItemNotificationType::SendMessage:
            o.SendMessage(message);
            return;
        case PoolItemNotificationType::BroadcastMessage:
            o.BroadcastMessage(message);
            return;
    }
}

// Counts an object the host has destroyed as missing, like null. It still reads the object, so the
// pointer must not refer to freed memory.
bool IsEmpty(const host::Object* o) { return !o || !o->IsAlive(); }

}  // namespace

FastPool::FastPool(host::SceneObject* prefab, host::Transform* rootTransform, bool warmOnLoad, int32_t preloadCount,
                   int32_t capacity)
    : sourcePrefab(prefab), Capacity(capacity), PreloadCount(preloadCount), WarmOnLoad(warmOnLoad) {
    Init(rootTransform);
}

FastPool::FastPool(int32_t id, host::SceneObject* prefab, host::Transform* rootTransform, bool warmOnLoad,
                   int32_t preloadCount, int32_t capacity)
    : sourcePrefab(prefab),
      Capacity(capacity),
      PreloadCount(preloadCount),
      WarmOnLoad(warmOnLoad),
      useCustomID(true),
      customID(id) {
    // The custom id is already in place here, as Init chooses between it and the prefab's instance
    // id.
    Init(rootTransform);
}

// Carries over settings only. Cached objects, the parent transform and the pool's id stay behind,
// so the copy needs its own Init before use.
FastPool FastPool::CopySettings() const {
    FastPool p;
    p.sourcePrefab = sourcePrefab;
    p.Capacity = Capacity;
    p.PreloadCount = PreloadCount;
    p.NotificationType = NotificationType;
    p.WarmOnLoad = WarmOnLoad;
    p.ParentOnCache = ParentOnCache;
    p.useCustomID = useCustomID;
    p.customID = customID;
    return p;
}

std::string FastPool::Name() const {
    const host::SceneObject* source = sourcePrefab.Get();
    return source ? source->Name() : std::string();
}

bool FastPool::Init(host::Transform* rootTransform) {
    host::SceneObject* prefab = sourcePrefab.Get();
    if (!prefab) {
        host::Log::Error("Creating pool with null prefab!");
        _isValid = false;
        return false;
    }
    cached_internal = 0;
    cache.clear();
    // A negative count is taken as 0, since converting it to size_t would ask for an enormous
    // reservation.
    cache.reserve(PreloadCount > 0 ? static_cast<size_t>(PreloadCount) : 0);
    parentTransform = IsEmpty(rootTransform) ? nullptr : rootTransform;
    // The id and clone name are read from the original prefab, before WarmOnLoad may replace
    // sourcePrefab with its copy.
    _id = useCustomID ? customID : prefab->InstanceId();
    cloneName = prefab->Name();

    if (WarmOnLoad) {
        host::Host& h = prefab->GetHost();
        const std::string name = prefab->Name() + "_SceneSource";
        h.BeginBatch();
        host::SceneObject* copy = MakeClone(host::Vec3(0.0f), host::kIdentity, parentTransform.Get());
        copy->SetName(name);
        // Switched off before the outer batch ends, so the copy is already inactive when the host
        // wakes what the batch made. MakeClone opens its own batch inside this one, so batches
        // have to nest.
        copy->SetActive(false);
        h.EndBatch();
        // Later clones come from this inactive copy, which is why FastInstantiate switches fresh
        // ones on when WarmOnLoad is set.
        sourcePrefab = copy;
    }
    // Preloaded clones take the normal put-back path, so they get the destroy notice without ever
    // having been taken out, and Capacity applies to them. With PreloadCount 6 and Capacity 4,
    // four are cached and two are destroyed at the end of the frame.
    for (int32_t i = 0; i < PreloadCount; ++i) FastDestroy(MakeClone(host::Vec3(0.0f), host::kIdentity, nullptr));
    _isValid = true;
    return true;
}

host::SceneObject* FastPool::MakeClone(const host::Vec3& position, const host::Quat& rotation,
                                       host::Transform* parent) {
    host::SceneObject* source = sourcePrefab.Get();
    if (!source) {
        host::Log::Error("The pool " + std::to_string(_id) + " has lost its source object and cannot make clones");
        return nullptr;
    }
    if (IsEmpty(parent)) parent = nullptr;
    host::Host& h = source->GetHost();
    // One batch, so the clone's behaviours wake already in place under the parent.
    h.BeginBatch();
    host::SceneObject& clone = h.Instantiate(*source, parent);
    // With WarmOnLoad the source of a prefab named Crate is called Crate_SceneSource; this gives
    // its clones the plain name Crate back.
    if (!cloneName.empty() && clone.Name() != cloneName) clone.SetName(cloneName);
    clone.GetTransform().SetLocalPosition(position);
    clone.GetTransform().SetLocalRotation(rotation);
    h.EndBatch();
    return &clone;
}

host::SceneObject* FastPool::FastInstantiate(host::Transform* parent) {
    return FastInstantiate(host::Vec3(0.0f), host::kIdentity, parent);
}

host::SceneObject* FastPool::FastInstantiate(const host::Vec3& position, const host::Quat& rotation,
                                             host::Transform* parent) {
    if (IsEmpty(parent)) parent = nullptr;
    // The object put back last is taken first. Entries whose object has been destroyed are dropped
    // with a warning until a live one turns up or the cache runs out.
    while (!cache.empty()) {
        host::SceneObject* item = cache.back().Get();
        cache.pop_back();
        --cached_internal;
        if (!item) {
            host::Log::Warning("The pool with the " + Name() +
                               " prefab contains null entry. Don't destroy cached items manually!");
            continue;
        }
        host::Transform& t = item->GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        // Without a parent the item stays where it was cached, under parentTransform if
        // ParentOnCache moved it there.
        if (parent) t.SetParent(parent, false);
        // Activated once placed and parented, and before the notice, so handlers find the item
        // active and in position.
        item->SetActive(true);
        Notify(*item, NotificationType, Notice::Instantiate);
        // A handler may have destroyed the item, in which case the caller gets null rather than a
        // dead object.
        return item->IsAlive() ? item : nullptr;
    }
    // A fresh clone gets no take-out notice, so items that set themselves up must also do so when
    // the host starts them.
    host::SceneObject* clone = MakeClone(position, rotation, parent);
    if (clone && WarmOnLoad) clone->SetActive(true);
    return clone && clone->IsAlive() ? clone : nullptr;
}

void FastPool::FastDestroy(host::SceneObject* sceneObject) {
    if (IsEmpty(sceneObject)) {
        host::Log::Warning("Attempt to destroy a null object");
        return;
    }
    // A Capacity of 0 or less means no limit. An object turned away by a full pool is destroyed
    // without a destroy notice.
    if (Capacity > 0 && Cached() >= Capacity) {
        sceneObject->GetHost().DestroyAtEndOfFrame(*sceneObject);
        return;
    }
    cache.emplace_back(sceneObject);
    ++cached_internal;
    if (ParentOnCache) sceneObject->GetTransform().SetParent(parentTransform.Get(), false);
    Notify(*sceneObject, NotificationType, Notice::Destroy);
    // Deactivated after the notice, so handlers run while the object is still active. One that
    // destroys it leaves a dead entry in the cache, which FastInstantiate later skips.
    if (sceneObject->IsAlive()) sceneObject->SetActive(false);
}

void FastPool::ClearCache() {
    while (!cache.empty()) {
        host::SceneObject* item = cache.back().Get();
        cache.pop_back();
        if (item) item->GetHost().DestroyAtEndOfFrame(*item);
    }
    cached_internal = 0;
}

// Does the work of ClearCache one object per wait, spreading the destruction over several frames.
host::Routine FastPool::CoClearCache() {
    while (!cache.empty()) {
        co_await waitEndFrame;
        // Objects may have been taken out while this routine waited.
        if (cache.empty()) break;
        host::SceneObject* item = cache.back().Get();
        cache.pop_back();
        if (item) item->GetHost().DestroyAtEndOfFrame(*item);
    }
    cached_internal = 0;
}

void FastPool::VisitReferences(host::ReferenceVisitor& visitor) {
    visitor(sourcePrefab);
    visitor(parentTransform);
}

}  // namespace Kestrel::Core::Runtime::Pool
