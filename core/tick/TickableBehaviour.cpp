#include "core/tick/TickableBehaviour.h"

#include <typeindex>

#include "core/tick/TickManager.h"
#include "host/Log.h"

namespace Kestrel::Core::Runtime::TickManager {

// A copy starts unregistered; it registers itself when it becomes active.
TickableBehaviour::TickableBehaviour(const TickableBehaviour& other) : host::Behaviour(other) {}

void TickableBehaviour::OnTickableEnabled() {
    TickManager* manager = TickManager::Instance().Get();
    if (!manager) {
        host::Log::Error("TickManager is not present in the scene! " + Owner().Name() + " will not be updated");
        return;
    }
    manager->AddTickable(this);
    isAdded = true;
}

void TickableBehaviour::OnTickableDisabled() {
    if (!isAdded) return;
    // A manager already gone took its registrations with it.
    if (TickManager* manager = TickManager::Instance().Get()) manager->RemoveTickable(this);
    isAdded = false;
}

void TickableBehaviour::OnTickableUpdated(float /*dt*/) {}

int32_t TickableBehaviour::GetId() {
    static const int32_t id = static_cast<int32_t>(std::type_index(typeid(TickableBehaviour)).hash_code());
    return id;
}

}  // namespace Kestrel::Core::Runtime::TickManager
