#pragma once
// TickableBehaviour: a behaviour that is updated by the TickManager while it is active, instead of
// having a per-frame callback of its own. Put the per-frame work in OnTickableUpdated.
//
// All TickableBehaviours share one group, whatever their class, unless a subclass overrides GetId.
// Activation and deactivation are sealed so registration cannot be lost; a subclass that overrides
// OnTickableEnabled or OnTickableDisabled calls the base to stay registered.
// With no TickManager woken, activation logs an error and the behaviour is not updated.
#include <cstdint>

#include "core/tick/ITickable.h"
#include "host/Behaviour.h"

namespace Kestrel::Core::Runtime::TickManager {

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

    void OnActivate() final { OnTickableEnabled(); }
    void OnDeactivate() final { OnTickableDisabled(); }

private:
    bool isAdded = false;
    int32_t listIndex = -1;
};

}  // namespace Kestrel::Core::Runtime::TickManager
