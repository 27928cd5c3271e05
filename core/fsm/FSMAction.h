#pragma once
// FSMAction: the base of the owner's own actions; its hooks run when its states are entered, updated,
// left or destroyed, and all do nothing here.
//
// Making an action for a state adds it to that state. An action's lifetime is its maker's (or the
// state's, when made with FSMState::CreateAction); the states that list it are told when it goes, and
// it is told when they go, so neither side is ever left pointing at freed memory.
#include <string>
#include <vector>

namespace Kestrel::Core::Runtime::FSM {

class FSMState;

class FSMAction {
public:
    explicit FSMAction(FSMState& owner);
    virtual ~FSMAction();
    FSMAction(const FSMAction&) = delete;
    FSMAction& operator=(const FSMAction&) = delete;

    virtual void OnEnter() {}
    virtual void OnUpdate(float dt) { (void)dt; }
    virtual void OnExit() {}
    virtual void OnDestroy() {}

    // Empty once the owner state is gone.
    FSMState* GetOwner() const { return owner; }

    // How log lines name the action: its class's full name unless the class says otherwise.
    virtual std::string ToString() const;

private:
    friend class FSMState;
    FSMState* owner;
    std::vector<FSMState*> listedIn;  // every state whose action list holds this action
};

}  // namespace Kestrel::Core::Runtime::FSM
