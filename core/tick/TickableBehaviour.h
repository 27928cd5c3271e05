#pragma once
// TickableBehaviour: a behaviour that is updated by the TickManager while it is active, instead of
// having a per-frame callback of its own. Put the per-frame work in OnTickableUpdated.
//
// All TickableBehaviours share one group, whatever their class, unless a subclass overrides GetId.
// Activation and deactivation are sealed so registration cannot be lost; a subclass that overrides
// OnTickableEnabled or OnTickableDisabled calls the base to stay registered.
// A behaviour activated while no TickManager has started waits, and the first manager to start takes
// every waiting behaviour in the order they were activated, so within a scene load it does not matter
// whether the manager wakes before or after them. One still waiting at the end of the frame in which it
// was activated logs an error.
#include <cstdint>
#include <vector>

#include "core/tick/ITickable.h"
#include "host/Behaviour.h"

namespace Kestrel::Core::Runtime::TickManager {

class TickManager;

class TickableBehaviour : public host::Behaviour, public ITickable {
    HOST_COMPONENT(TickableBehaviour)
public:
    TickableBehaviour() = default;
    TickableBehaviour(const TickableBehaviour& other);

    void SetListIndex(int32_t index) final { listIndex = index; }
    int32_t GetListIndex() final { return listIndex; }
    void OnTickableDisabled() override;
    void OnTickableEnabled() override;
    void OnTickableUpdated(float dt) override;
    int32_t GetId() override;

    bool IsAdded() const { return isAdded; }
    // Activated while no manager had started; registered when one does.
    bool IsWaitingForManager() const { return isWaiting; }

    void OnActivate() final { OnTickableEnabled(); }
    void OnDeactivate() final { OnTickableDisabled(); }

private:
    friend class TickManager;
    // Hands the manager every behaviour of its host that is waiting for one, in activation order.
    static void RegisterWaiting(TickManager& manager);
    static std::vector<TickableBehaviour*>& Waiting();
    host::Routine ReportStillWaiting();

    bool isAdded = false;
    bool isWaiting = false;
    int32_t listIndex = -1;
};

}  // namespace Kestrel::Core::Runtime::TickManager
