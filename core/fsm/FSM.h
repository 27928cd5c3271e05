#pragma once
// FSM: a small event-driven state machine for code objects. States are identified by integers; each
// state's transition table decides where an event leads, and its actions' hooks run as it is entered,
// updated, left or destroyed. The owner drives it: Update(dt) when it wants the current state's actions
// updated, Destroy() when it ends it. Misuse is reported as a warning or error line and the machine
// keeps its state.
//
// A hook that changes the machine's state (typically by sending an event) ends the pass it runs in:
// the remaining hooks of that pass are skipped.
//
// Choices: an event sent before Start is ignored with a warning, as there is no state to ask. Changing
// to or entering an empty state is refused with an error. A state id of 0 reads the same as "none".
// The machine owns its states.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/fsm/FSMAction.h"
#include "core/fsm/FSMState.h"
#include "core/fsm/StateActionType.h"

namespace Kestrel::Core::Runtime::FSM {

class FSM {
public:
    explicit FSM(std::string name);
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    const std::string& Name() const { return name; }

    // Empty, with a warning, when the id is taken.
    FSMState* AddState(int32_t name);
    void Start(int32_t stateId);
    void SendEvent(int32_t eventId);
    void Update(float dt);
    // Runs the destroy hooks of the current state, which stays current.
    void Destroy();

    // Changes state without a transition; entering the state that is current runs its exit and enter
    // hooks again.
    void ChangeToState(FSMState* state);
    // Runs a state's enter hooks without changing the current state.
    void EnterState(FSMState* state);

    int32_t GetCurrentState() const;
    int32_t GetPreviousState() const;

private:
    void ExitState(FSMState* state);
    FSMState* ResolveTransition(int32_t eventId) const;
    void ProcessStateAction(FSMState* state, StateActionType actionType, float dt);

    std::string name;
    FSMState* currentState = nullptr;
    FSMState* previousState = nullptr;
    std::map<int32_t, std::unique_ptr<FSMState>> stateMap;
};

}  // namespace Kestrel::Core::Runtime::FSM
