#pragma once
// FSMState: one state of an FSM, with its outgoing transitions (event id to destination state) and
// the ordered list of actions whose hooks run when the state is entered, updated, left or destroyed.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Kestrel::Core::Runtime::FSM {

class FSM;
class FSMAction;

class FSMState {
public:
    FSMState(int32_t id, FSM& owner);
    ~FSMState();
    FSMState(const FSMState&) = delete;
    FSMState& operator=(const FSMState&) = delete;

    // A second transition for the same event is refused with an error; the first one stays.
    void AddTransition(int32_t id, FSMState* destinationState);
    FSMState* GetTransition(int32_t eventId) const;

    void AddAction(FSMAction* action);
    // The list itself; actions added during a pass over it are reached in the same pass.
    const std::vector<FSMAction*>& GetActions() const { return actions; }

    // Makes an action for this state whose lifetime is the state's.
    template <class A, class... Args>
    A& CreateAction(Args&&... args) {
        auto action = std::make_unique<A>(*this, std::forward<Args>(args)...);
        A& made = *action;
        ownedActions.push_back(std::move(action));
        return made;
    }

    void SendEvent(int32_t eventId);

private:
    friend class FSM;
    friend class FSMAction;
    int32_t GetId() const { return id; }
    void Forget(FSMAction* action);

    int32_t id;
    FSM* owner;
    std::map<int32_t, FSMState*> transitionMap;
    std::vector<FSMAction*> actions;
    std::vector<std::unique_ptr<FSMAction>> ownedActions;
};

}  // namespace Kestrel::Core::Runtime::FSM
