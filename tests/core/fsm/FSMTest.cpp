/*
 * Tests the state machine: how Start, SendEvent and ChangeToState move between states, and which
 * hooks of the states' actions run on the way. Recorder actions write each hook into a journal
 * shared through a global pointer, so a test compares the whole sequence of exits and enters.
 * Several hooks call back into the machine, which pins down the order of steps inside a state
 * change. The rest covers logged misuse, and the links between actions and states, which either
 * side must drop when it is destroyed.
 */
#include "core/fsm/FSM.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/Log.h"

using namespace Kestrel::Core::Runtime::FSM;
using Machine = Kestrel::Core::Runtime::FSM::FSM;
using host::LogLevel;

namespace fsmtest {

// May be null, in which case hooks run without being recorded.
std::vector<std::string>* journal = nullptr;

// Writes "<label>.<hook>" for each hook; a hook may be given extra work.
class Recorder : public FSMAction {
public:
    Recorder(FSMState& owner, std::string label) : FSMAction(owner), label(std::move(label)) {}
    void OnEnter() override { Note("enter", onEnter); }
    // Writes the time step in whole milliseconds, so 0.25f becomes "update:250"; the tests use
    // steps that float holds exactly, which keeps the truncation from losing one.
    void OnUpdate(float dt) override { Note("update:" + std::to_string(static_cast<int>(dt * 1000)), nullptr); }
    void OnExit() override { Note("exit", onExit); }
    void OnDestroy() override { Note("destroy", nullptr); }

    std::function<void()> onEnter;
    std::function<void()> onExit;

private:
    void Note(const std::string& hook, const std::function<void()>& then) {
        // The note is written before the extra work runs, so hooks triggered by that work appear
        // after this one in the journal.
        if (journal) journal->push_back(label + "." + hook);
        if (then) then();
    }
    std::string label;
};

// Supplies its own text, which the machine's log messages then show in place of the type name.
class Named : public FSMAction {
public:
    using FSMAction::FSMAction;
    std::string ToString() const override { return "Named action"; }
};

}  // namespace fsmtest

using fsmtest::Recorder;

namespace {

class FSMTest : public ::testing::Test {
protected:
    void SetUp() override {
        fsmtest::journal = &calls;
        a = fsm.AddState(1);
        b = fsm.AddState(2);
    }
    void TearDown() override { fsmtest::journal = nullptr; }

    std::vector<std::string> calls;
    Machine fsm{"test"};
    FSMState* a = nullptr;
    FSMState* b = nullptr;
};

}  // namespace

TEST_F(FSMTest, StartingTheCurrentStateAgainExitsAndReentersIt) {
    a->CreateAction<Recorder>("a");
    fsm.Start(1);
    EXPECT_EQ(fsm.GetCurrentState(), 1);
    EXPECT_EQ(fsm.GetPreviousState(), 0);
    // Starting the current state is a full change: its actions exit and enter again, and the state
    // becomes its own predecessor.
    fsm.Start(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.enter", "a.exit", "a.enter"}));
    EXPECT_EQ(fsm.GetPreviousState(), 1);
}

TEST_F(FSMTest, EventsFollowTheCurrentStatesTransitions) {
    a->CreateAction<Recorder>("a");
    b->CreateAction<Recorder>("b");
    a->AddTransition(7, b);
    b->AddTransition(8, a);
    fsm.Start(1);
    fsm.SendEvent(7);
    EXPECT_EQ(fsm.GetCurrentState(), 2);
    EXPECT_EQ(fsm.GetPreviousState(), 1);
    b->SendEvent(8);  // a state forwards to its machine
    EXPECT_EQ(fsm.GetCurrentState(), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.enter", "a.exit", "b.enter", "b.exit", "a.enter"}));
    EXPECT_EQ(a->GetTransition(7), b);
    EXPECT_EQ(a->GetTransition(8), nullptr);
}

TEST_F(FSMTest, AnEnterHookThatSendsAnEventEndsThePassAndTheDestinationEntersInsideTheCall) {
    auto& first = a->CreateAction<Recorder>("a1");
    a->CreateAction<Recorder>("a2");
    b->CreateAction<Recorder>("b1");
    a->AddTransition(7, b);
    // The event is handled within this hook: both actions of a exit, b enters, and only then does
    // SendEvent return. The enter pass over a then finds that the state has changed and stops
    // before a2.
    first.onEnter = [&] {
        fsm.SendEvent(7);
        calls.push_back("event sent");
    };
    fsm.Start(1);
    // a2 never enters, though it is left like every action of a.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1.enter", "a1.exit", "a2.exit", "b1.enter", "event sent"}));
    EXPECT_EQ(fsm.GetCurrentState(), 2);
    EXPECT_EQ(fsm.GetPreviousState(), 1);
}

TEST_F(FSMTest, AnExitHookThatChangesStateMakesThatStateThePreviousOne) {
    FSMState* c = fsm.AddState(3);
    auto& leaving = a->CreateAction<Recorder>("a");
    c->CreateAction<Recorder>("c");
    b->CreateAction<Recorder>("b");
    fsm.Start(1);
    bool redirected = false;
    leaving.onExit = [&] {
        // The nested change exits a again and so calls this hook a second time; without the flag
        // it would recurse endlessly.
        if (redirected) return;
        redirected = true;
        fsm.ChangeToState(c);
    };
    fsm.ChangeToState(b);
    // The change made inside the exit hook leaves a (still current) once more before entering c.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.enter", "a.exit", "a.exit", "c.enter", "b.enter"}));
    EXPECT_EQ(fsm.GetCurrentState(), 2);
    // The outer change takes the previous state only after the exit hooks have run. By then c is
    // current, so 3 is recorded rather than 1.
    EXPECT_EQ(fsm.GetPreviousState(), 3);
}

TEST_F(FSMTest, UpdateAndDestroyRunTheCurrentStatesHooksOnly) {
    a->CreateAction<Recorder>("a");
    b->CreateAction<Recorder>("b");
    fsm.Update(0.5f);
    fsm.Destroy();
    EXPECT_TRUE(calls.empty()) << "nothing runs before Start";
    fsm.Start(2);
    calls.clear();
    fsm.Update(0.25f);
    fsm.Destroy();
    // Updates still reach b after Destroy, since the machine remains in that state.
    fsm.Update(0.125f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.update:250", "b.destroy", "b.update:125"}));
    EXPECT_EQ(fsm.GetCurrentState(), 2) << "Destroy keeps the current state";
}

TEST_F(FSMTest, EnterStateRunsEnterHooksWithoutChangingState) {
    a->CreateAction<Recorder>("a");
    b->CreateAction<Recorder>("b");
    fsm.Start(1);
    // This runs b's enter hooks alone: a gets no exit, and both the current and the previous state
    // stay as they were.
    fsm.EnterState(b);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.enter", "b.enter"}));
    EXPECT_EQ(fsm.GetCurrentState(), 1);
    EXPECT_EQ(fsm.GetPreviousState(), 0);
}

TEST_F(FSMTest, AnActionAddedDuringAPassIsReachedInThatPass) {
    auto& first = a->CreateAction<Recorder>("a1");
    // The action list grows while it is being walked, so the pass must look at the current size on
    // each step and not hold iterators across a hook.
    first.onEnter = [&] { a->CreateAction<Recorder>("late"); };
    fsm.Start(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1.enter", "late.enter"}));
}

TEST_F(FSMTest, AnActionOfAnotherStateIsKeptByBothWithAWarning) {
    host::LogCapture log;
    auto& shared = a->CreateAction<Recorder>("shared");
    EXPECT_TRUE(log.Lines().empty());
    // The warning doesn't refuse the action: b lists it as well, while its owner remains a.
    b->AddAction(&shared);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "This state doesn't own fsmtest::Recorder");
    EXPECT_EQ(a->GetActions(), std::vector<FSMAction*>{&shared});
    EXPECT_EQ(b->GetActions(), std::vector<FSMAction*>{&shared});
    EXPECT_EQ(shared.GetOwner(), a);
}

TEST_F(FSMTest, MisuseIsLoggedWithItsTextAndTheMachineKeepsItsState) {
    FSMState* c = fsm.AddState(3);
    a->AddTransition(7, b);
    auto& recorder = a->CreateAction<Recorder>("a");
    // Constructing an action with an owner already attaches it to that state, so the later
    // AddAction for it counts as a duplicate.
    fsmtest::Named named(*a);
    fsm.Start(1);
    calls.clear();
    struct Case {
        const char* what;
        std::function<void()> act;
        LogLevel level;
        std::string text;
    };
    // The cases share one machine, which works because each must log exactly one line and leave
    // the current state at 1 and the previous one at 0.
    const Case cases[] = {
        {"duplicate state", [&] { EXPECT_EQ(fsm.AddState(2), nullptr); }, LogLevel::Warning,
         "The FSM already contains: 2"},
        {"start of a missing state", [&] { fsm.Start(9); }, LogLevel::Warning, "The FSM doesn't contain: 9"},
        {"event without a transition", [&] { fsm.SendEvent(5); }, LogLevel::Warning,
         "The current state has no transition for event 5"},
        {"second transition for an event", [&] { a->AddTransition(7, c); }, LogLevel::Error,
         "state 1 already contains transition for 7"},
        {"action added twice", [&] { a->AddAction(&recorder); }, LogLevel::Warning,
         "This state already contains fsmtest::Recorder"},
        {"action with a text form of its own", [&] { a->AddAction(&named); }, LogLevel::Warning,
         "This state already contains Named action"},
        {"change to an empty state", [&] { fsm.ChangeToState(nullptr); }, LogLevel::Error,
         "The FSM test cannot change to an empty state"},
        {"empty action", [&] { a->AddAction(nullptr); }, LogLevel::Error, "This state cannot add an empty action"},
    };
    for (const auto& c : cases) {
        host::LogCapture log;
        c.act();
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].level, c.level) << c.what;
        EXPECT_EQ(log.Lines()[0].text, c.text) << c.what;
        EXPECT_EQ(fsm.GetCurrentState(), 1) << c.what;
        EXPECT_EQ(fsm.GetPreviousState(), 0) << c.what;
    }
    EXPECT_TRUE(calls.empty()) << "no hook ran";
    // The two are recorder and named; neither the repeated adds nor the null one lengthened the
    // list.
    EXPECT_EQ(a->GetActions().size(), 2u);
    fsm.SendEvent(7);
    EXPECT_EQ(fsm.GetCurrentState(), 2) << "the first transition for 7 stayed";
}

TEST(FSMStartTest, AnEventBeforeStartIsIgnoredWithAWarning) {
    Machine fsm("idle");
    FSMState* a = fsm.AddState(1);
    // With this transition in place, the warning can only come from the machine not having been
    // started.
    a->AddTransition(1, a);
    host::LogCapture log;
    fsm.SendEvent(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The FSM idle has not been started; event 1 was ignored"));
    EXPECT_EQ(fsm.GetCurrentState(), 0);
    EXPECT_EQ(fsm.Name(), "idle");
}

// Either side may go first; the sanitizer run proves neither is left pointing at freed memory.
TEST(FSMLifetimeTest, ActionsAndStatesForgetEachOtherWhenEitherGoes) {
    std::vector<std::string> calls;
    fsmtest::journal = &calls;
    auto fsm = std::make_unique<Machine>("lifetime");
    FSMState* a = fsm->AddState(1);
    FSMState* b = fsm->AddState(2);
    {
        // This action is listed by a, its owner, and by b. Its destructor at the end of the block
        // must take it out of both lists.
        Recorder shortLived(*a, "short");
        b->AddAction(&shortLived);
    }
    EXPECT_TRUE(a->GetActions().empty());
    EXPECT_TRUE(b->GetActions().empty());
    fsm->Start(1);
    EXPECT_TRUE(calls.empty());

    auto outliving = std::make_unique<Recorder>(*a, "long");
    {
        Machine other("other");
        host::LogCapture log;
        // The action outlives this second machine, so the dying state must make the action forget
        // it, or the action's own destructor would later reach into freed memory.
        other.AddState(1)->AddAction(outliving.get());
    }
    fsm->Start(1);
    // The exit comes first because a has been current since the earlier Start, and the action
    // joined it after that.
    EXPECT_EQ(calls, (std::vector<std::string>{"long.exit", "long.enter"}));

    fsm.reset();
    // The owner is cleared when its machine goes, so destroying the action afterwards has no state
    // to detach from.
    EXPECT_EQ(outliving->GetOwner(), nullptr);
    outliving.reset();
    // The journal vector is local to this test, so the global pointer must not outlast it.
    fsmtest::journal = nullptr;
}
