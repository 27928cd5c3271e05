/*
 * Drives the machine from start to teardown. AddState fills the map that owns the states. Start
 * looks a state up there and SendEvent asks the current state for a destination, and both end in
 * ChangeToState, which runs exit hooks, moves the two state pointers and runs enter hooks. Hooks
 * are called only through ProcessStateAction, which watches currentState to notice that one of
 * them has changed state.
 */
#include "core/fsm/FSM.h"

#include <string>
#include <utility>

#include "host/Log.h"

namespace Kestrel::Core::Runtime::FSM {

FSM::FSM(std::string name) : name(std::move(name)) {}

FSMState* FSM::AddState(int32_t name) {
    if (stateMap.contains(name)) {
        host::Log::Warning("The FSM already contains: " + std::to_string(name));
        return nullptr;
    }
    auto state = std::make_unique<FSMState>(name, *this);
    FSMState* made = state.get();
    stateMap.emplace(name, std::move(state));
    // The pointer stays good for as long as the machine: states sit behind unique_ptr and nothing
    // takes them out of the map.
    return made;
}

void FSM::Start(int32_t stateId) {
    const auto it = stateMap.find(stateId);
    if (it == stateMap.end()) {
        host::Log::Warning("The FSM doesn't contain: " + std::to_string(stateId));
        return;
    }
    // On a machine that is already running this is an ordinary change, so the current state's exit
    // hooks run first.
    ChangeToState(it->second.get());
}

void FSM::SendEvent(int32_t eventId) {
    if (!currentState) {
        host::Log::Warning("The FSM " + name + " has not been started; event " + std::to_string(eventId) +
                           " was ignored");
        return;
    }
    if (FSMState* destination = ResolveTransition(eventId)) {
        ChangeToState(destination);
        return;
    }
    host::Log::Warning("The current state has no transition for event " + std::to_string(eventId));
}

void FSM::Update(float dt) {
    if (currentState) ProcessStateAction(currentState, StateActionType::OnUpdate, dt);
}

void FSM::Destroy() {
    if (currentState) ProcessStateAction(currentState, StateActionType::OnDestroy, 0.0f);
}

void FSM::ChangeToState(FSMState* state) {
    if (!state) {
        host::Log::Error("The FSM " + name + " cannot change to an empty state");
        return;
    }
    if (currentState) ExitState(currentState);
    // Read again: an exit hook may have changed state, and then the state it changed to is the one left.
    previousState = currentState;
    // Set before the enter hooks run, so an event sent from one of them is looked up in the new
    // state's table.
    currentState = state;
    ProcessStateAction(state, StateActionType::OnEnter, 0.0f);
}

void FSM::EnterState(FSMState* state) {
    if (!state) {
        host::Log::Error("The FSM " + name + " cannot enter an empty state");
        return;
    }
    ProcessStateAction(state, StateActionType::OnEnter, 0.0f);
}

int32_t FSM::GetCurrentState() const { return currentState ? currentState->GetId() : 0; }
int32_t FSM::GetPreviousState() const { return previousState ? previousState->GetId() : 0; }

void FSM::ExitState(FSMState* state) { ProcessStateAction(state, StateActionType::OnExit, 0.0f); }

// Needs a current state, which SendEvent checks first. Null means no transition or one stored with
// a null destination; SendEvent warns alike for both.
FSMState* FSM::ResolveTransition(int32_t eventId) const { return currentState->GetTransition(eventId); }

void FSM::ProcessStateAction(FSMState* state, StateActionType actionType, float dt) {
    if (state->actions.empty()) return;
    // Compared with currentState rather than with the state argument, because EnterState may pass
    // a state that is not current and its pass would otherwise stop at once.
    FSMState* const remembered = currentState;
    // Positions, not iterators: hooks may add actions, and those are reached in this pass.
    for (size_t i = 0; i < state->actions.size(); ++i) {
        if (currentState != remembered) return;
        FSMAction* action = state->actions[i];
        switch (actionType) {
            case StateActionType::OnEnter: action->OnEnter(); break;
            case StateActionType::OnExit: action->OnExit(); break;
            case StateActionType::OnUpdate: action->OnUpdate(dt); break;
            case StateActionType::OnDestroy: action->OnDestroy(); break;
        }
    }
}

}  // namespace Kestrel::Core::Runtime::FSM
