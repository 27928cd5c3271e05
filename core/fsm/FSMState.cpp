/*
 * Keeps a state's transition table and action list, and keeps that list in step with each action's
 * listedIn. AddAction writes both sides and Forget erases both, while the destructor detaches all
 * actions before freeing those it owns.
 */
#include "core/fsm/FSMState.h"

#include <algorithm>
#include <string>

#include "core/fsm/FSM.h"
#include "core/fsm/FSMAction.h"
#include "host/Log.h"

namespace Kestrel::Core::Runtime::FSM {

FSMState::FSMState(int32_t id, FSM& owner) : id(id), owner(&owner) {}

FSMState::~FSMState() {
    // Let every listed action forget this state before the actions this state owns are freed.
    for (FSMAction* action : actions) {
        // Edited directly rather than through Forget, which would erase from the list this loop is
        // walking.
        std::erase(action->listedIn, this);
        if (action->owner == this) action->owner = nullptr;
    }
    actions.clear();
    // By now no action lists this state, so the destructors run here do not call back into it.
    ownedActions.clear();
}

void FSMState::AddTransition(int32_t id, FSMState* destinationState) {
    if (transitionMap.contains(id)) {
        host::Log::Error("state " + std::to_string(this->id) + " already contains transition for " +
                         std::to_string(id));
        return;
    }
    transitionMap.emplace(id, destinationState);
}

// Null when the table has no entry for the event; FSM::SendEvent turns that into a warning.
FSMState* FSMState::GetTransition(int32_t eventId) const {
    const auto it = transitionMap.find(eventId);
    return it == transitionMap.end() ? nullptr : it->second;
}

void FSMState::AddAction(FSMAction* action) {
    if (!action) {
        host::Log::Error("This state cannot add an empty action");
        return;
    }
    if (std::find(actions.begin(), actions.end(), action) != actions.end()) {
        host::Log::Warning("This state already contains " + action->ToString());
        return;
    }
    // Only a warning: an action owned by another state is still added, and its hooks then run for
    // both.
    if (action->GetOwner() != this) host::Log::Warning("This state doesn't own " + action->ToString());
    actions.push_back(action);
    action->listedIn.push_back(this);
}

void FSMState::SendEvent(int32_t eventId) { owner->SendEvent(eventId); }

void FSMState::Forget(FSMAction* action) {
    std::erase(actions, action);
    std::erase(action->listedIn, this);
}

}  // namespace Kestrel::Core::Runtime::FSM
