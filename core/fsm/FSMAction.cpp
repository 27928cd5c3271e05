/*
 * Links an action to its states: construction lists it with its owner, destruction takes it off
 * every list.
 */
#include "core/fsm/FSMAction.h"

#include <typeinfo>

#include "core/fsm/FSMState.h"
#include "host/Object.h"

namespace Kestrel::Core::Runtime::FSM {

// The member is set before AddAction, which compares it with the state and would otherwise warn.
FSMAction::FSMAction(FSMState& owner) : owner(&owner) { owner.AddAction(this); }

FSMAction::~FSMAction() {
    // Copy: each state's Forget edits listedIn.
    const std::vector<FSMState*> states = listedIn;
    for (FSMState* state : states) state->Forget(this);
}

std::string FSMAction::ToString() const { return host::TypeName(typeid(*this)); }

}  // namespace Kestrel::Core::Runtime::FSM
