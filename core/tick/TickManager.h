#pragma once
// TickManager: one per-frame host callback that updates every registered ITickable.
//
// Each frame, groups are visited in the order their keys first registered and, within a group, objects
// in the order they registered, each called with the frame's time step. Both the key list and each
// group are walked by position and their sizes re-read at every step, so an object registered during
// the tick is reached in the same frame when it lands behind the current position, and an object that
// unregisters itself makes the next one in its group wait for the next frame. Groups are never
// removed, even when emptied.
//
// The manager does not own what it updates: an object must unregister before it is destroyed
// (TickableBehaviour does so when its object is deactivated). An exception thrown by one object's
// update is logged and the others are still updated.
//
// It lives as a singleton that survives scene loads; its resource-folder template is "UpdateManager",
// and it runs ahead of ordinary behaviours.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/singleton/Singleton.h"
#include "core/tick/ITickable.h"

namespace Kestrel::Core::Runtime::TickManager {

class TickManager : public ::Kestrel::Core::Runtime::Singleton::Singleton<TickManager> {
    HOST_COMPONENT(TickManager)
public:
    static const ::Kestrel::Core::Runtime::Singleton::SingletonAttribute* GetSingletonAttribute() {
        static const ::Kestrel::Core::Runtime::Singleton::SingletonAttribute attribute{"UpdateManager", true};
        return &attribute;
    }
    int ExecutionOrder() const override { return -4997; }

    using TickableGroups = std::unordered_map<int32_t, std::vector<ITickable*>>;
    const TickableGroups& TickableDict() const { return _tickableDict; }
    // Kept for callers that read it; the manager never fills it.
    const std::vector<ITickable*>& TickableList() const { return _tickableList; }
    // Group keys in the order they first registered.
    const std::vector<int32_t>& KeyList() const { return keyList; }

    void Init() override;
    // No check for an earlier registration: an object added twice is updated twice.
    void AddTickable(ITickable* tickable);
    // Removes the first entry of the object from its group, keeping the others' order (from whichever
    // group holds it, should its key have changed since it registered).
    void RemoveTickable(ITickable* tickable);

private:
    void OnUpdate() override;

    TickableGroups _tickableDict;
    std::vector<ITickable*> _tickableList;
    std::vector<int32_t> keyList;
};

}  // namespace Kestrel::Core::Runtime::TickManager
