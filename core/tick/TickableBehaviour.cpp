#include "core/tick/TickableBehaviour.h"

#include <typeindex>

#include "core/tick/TickManager.h"
#include "host/Log.h"

namespace Kestrel::Core::Runtime::TickManager {

// A copy starts unregistered; it registers itself when it becomes active.
TickableBehaviour::TickableBehaviour(const TickableBehaviour& other) : host::Behaviour(other) {}

std::vector<TickableBehaviour*>& TickableBehaviour::Waiting() {
    static std::vector<TickableBehaviour*> waiting;
    return waiting;
}

void TickableBehaviour::OnTickableEnabled() {
    TickManager* manager = TickManager::Instance().Get();
    if (!manager) {
        if (!isWaiting) {
            Waiting().push_back(this);
            isWaiting = true;
            // In a scene load the manager may simply wake later than this object: only a wait that
            // outlasts the frame is a fault.
            StartRoutine(ReportStillWaiting());
        }
        return;
    }
    manager->AddTickable(this);
    isAdded = true;
}

host::Routine TickableBehaviour::ReportStillWaiting() {
    co_await host::EndOfFrame{};
    if (isWaiting)
        host::Log::Error("TickManager is not present in the scene! " + Owner().Name() +
                         " will not be updated until one starts");
}

void TickableBehaviour::RegisterWaiting(TickManager& manager) {
    host::Host& h = manager.Owner().GetHost();
    // Taken out first: a registration may run code that activates further tickables.
    std::vector<TickableBehaviour*> waiting;
    std::erase_if(Waiting(), [&](TickableBehaviour* t) {
        if (&t->Owner().GetHost() != &h) return false;
        waiting.push_back(t);
        return true;
    });
    for (TickableBehaviour* t : waiting) {
        t->isWaiting = false;
        if (t->isAdded) continue;
        manager.AddTickable(t);
        t->isAdded = true;
    }
}

void TickableBehaviour::OnTickableDisabled() {
    if (isWaiting) {
        std::erase(Waiting(), this);
        isWaiting = false;
    }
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
