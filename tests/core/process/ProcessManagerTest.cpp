/*
 * Pins down the order in which the manager begins, updates, terminates, chains and drops its
 * processes. Scripted processes append each call to a shared trace, and Pass returns the part
 * recorded during one UpdateProcesses call. A process launched directly begins at once and joins
 * the running pass; one attached to another begins when the pass ends and gets its first update in
 * the next. Cancelling skips the callback and the chain. The last two tests cover the component
 * that owns a manager and feeds it frame time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/process/ProcessManager.h"
#include "core/process/ProcessRythmer.h"
#include "host/Host.h"
#include "host/Log.h"

using namespace Kestrel::Core::Runtime::Process;
using host::LogLevel;

namespace {

using Trace = std::vector<std::string>;

// Records every call; finishes itself after a set number of updates.
class Scripted : public Process {
public:
    // Subscribing here puts this entry ahead of subscribers a test adds later, so a restart made
    // by one of those shows up after ".callback" in the trace.
    Scripted(std::string name, Trace& trace, int finishAfter = -1) : name(std::move(name)), trace(trace), finishAfter(finishAfter) {
        TerminateCallback.Subscribe([this] { this->trace.push_back(this->name + ".callback"); });
    }
    void Update(float dt) override {
        ++updates;
        lastDt = dt;
        trace.push_back(name + ".update");
        // The hook runs before the finish check, so whatever it launches or cancels happens while
        // the process hasn't yet ended itself.
        if (onUpdate) onUpdate();
        // The count starts at 0 and goes up, so the default of -1 is not reached and such a
        // process runs until something else stops it.
        if (updates == finishAfter) Terminate();
    }
    void Pause(bool isPause) override { trace.push_back(name + (isPause ? ".pause" : ".resume")); }
    void OnBegin() override {
        // Counting anew from each begin lets a restarted process finish again after the same
        // number of updates.
        updates = 0;
        trace.push_back(name + ".begin");
    }
    void OnTerminate() override {
        trace.push_back(name + ".terminate");
        if (onTerminate) onTerminate();
    }

    std::string name;
    Trace& trace;
    int finishAfter;
    int updates = 0;
    float lastDt = 0;
    std::function<void()> onUpdate, onTerminate;
};

struct ProcessManagerTest : ::testing::Test {
    Trace trace;
    ProcessManager manager;
    std::shared_ptr<Scripted> Make(const std::string& name, int finishAfter = -1) {
        return std::make_shared<Scripted>(name, trace, finishAfter);
    }
    // The trace of one pass.
    Trace Pass(float dt = 0.1f) {
        // Drops what was recorded since the last pass, such as the ".begin" from a launch, so that
        // expectations hold this pass alone.
        trace.clear();
        manager.UpdateProcesses(dt);
        return trace;
    }
};

}  // namespace

TEST_F(ProcessManagerTest, EmptyManagerPassChangesNothing) {
    EXPECT_TRUE(Pass().empty());
    EXPECT_TRUE(manager.Processes().empty());
}

// Launching null and attaching null are logged as one error apiece, and neither leaves an entry
// behind that a later pass would have to deal with.
TEST_F(ProcessManagerTest, NullProcessesAreRefusedWithAnError) {
    host::LogCapture log;
    manager.LaunchProcess(nullptr);
    auto a = Make("a");
    a->Attach(nullptr);
    EXPECT_TRUE(manager.Processes().empty());
    EXPECT_TRUE(a->Attached().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// The chain is launched after the update loop, which is why b begins in the first pass but isn't
// updated there. It is also kept on a, so running a again would start b again.
TEST_F(ProcessManagerTest, ChainedProcessBeginsAtEndOfPassAndIsFirstUpdatedInTheNext) {
    auto a = Make("a", 1), b = Make("b", 2);
    a->Attach(b);
    manager.LaunchProcess(a);
    EXPECT_EQ(a->State(), ProcessState::STARTED);
    EXPECT_EQ(Pass(), (Trace{"a.update", "a.terminate", "a.callback", "b.begin"}));
    ASSERT_EQ(manager.Processes().size(), 1u);
    EXPECT_EQ(manager.Processes()[0], b);
    EXPECT_EQ(Pass(), (Trace{"b.update"}));
    EXPECT_EQ(Pass(), (Trace{"b.update", "b.terminate", "b.callback"}));
    EXPECT_TRUE(manager.Processes().empty());
    EXPECT_EQ(a->Attached().size(), 1u) << "the chain is kept for the next run";
}

// Restarting in the callback doesn't suppress the chain. Pass one restarts a and launches b and c.
// In pass two a ends for good, b and c get their first update, and both are launched once more,
// which leaves the entries b, c, b, c.
TEST_F(ProcessManagerTest, RestartedByItsCallbackAProcessStaysAndChainsOnEveryTermination) {
    auto a = Make("a", 1), b = Make("b"), c = Make("c");
    a->Attach(b);
    a->Attach(c);
    int terminations = 0;
    a->TerminateCallback.Subscribe([&] {
        if (++terminations == 1) a->Start();
    });
    manager.LaunchProcess(a);
    EXPECT_EQ(Pass(), (Trace{"a.update", "a.terminate", "a.callback", "a.begin", "b.begin", "c.begin"}));
    EXPECT_EQ(Pass(), (Trace{"a.update", "a.terminate", "a.callback", "b.update", "c.update", "b.begin", "c.begin"}));
    // a is gone after its second termination; b and c were launched twice each.
    ASSERT_EQ(manager.Processes().size(), 4u);
    EXPECT_EQ(Pass(), (Trace{"b.update", "c.update", "b.update", "c.update"}));
}

// The restart happens inside the pass, yet a isn't updated a second time there. Without that rule
// a process that restarts itself on termination would keep the pass from ending.
TEST_F(ProcessManagerTest, CallbackThatStartsItsProcessKeepsItRunning) {
    auto a = Make("a", 1);
    a->TerminateCallback.Subscribe([&] { a->Start(); });
    manager.LaunchProcess(a);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Pass(), (Trace{"a.update", "a.terminate", "a.callback", "a.begin"})) << "pass " << i;
    EXPECT_EQ(manager.Processes().size(), 1u);
    EXPECT_EQ(a->State(), ProcessState::STARTED);
}

// The update loop also reaches entries appended while it runs, so b gets the same delta time as a
// in the pass that launched it.
TEST_F(ProcessManagerTest, ProcessLaunchedDuringAPassBeginsAtOnceAndIsUpdatedInThatPass) {
    auto a = Make("a"), b = Make("b");
    a->onUpdate = [&] {
        if (a->updates == 1) manager.LaunchProcess(b);
    };
    manager.LaunchProcess(a);
    EXPECT_EQ(Pass(), (Trace{"a.update", "b.begin", "b.update"}));
}

// Differs from attaching b to a: a launch made by the callback happens during the update loop, so
// b is updated in this pass and not in the next.
TEST_F(ProcessManagerTest, ProcessLaunchedFromATerminateCallbackIsUpdatedInThatPass) {
    auto a = Make("a", 1), b = Make("b");
    a->TerminateCallback.Subscribe([&] { manager.LaunchProcess(b); });
    manager.LaunchProcess(a);
    EXPECT_EQ(Pass(), (Trace{"a.update", "a.terminate", "a.callback", "b.begin", "b.update"}));
}

TEST_F(ProcessManagerTest, TerminatedFromOutsideAProcessGetsOneMoreUpdate) {
    auto a = Make("a"), b = Make("b");
    a->Attach(b);
    manager.LaunchProcess(a);
    Pass();
    // The rest of the ending is left to the next pass, which updates the process first and looks
    // at its state afterwards. An Update must therefore cope with running on a process already
    // marked terminated.
    a->Terminate();
    EXPECT_EQ(Pass(), (Trace{"a.update", "a.terminate", "a.callback", "b.begin"}));
}

TEST_F(ProcessManagerTest, CancelledProcessIsDroppedWithoutTerminationCallbackOrChain) {
    host::LogCapture log;
    auto a = Make("a"), b = Make("b");
    a->Attach(b);
    // The state is checked after Update returns. Finding CANCELLED, the manager drops the entry
    // without OnTerminate, callback or b.
    a->onUpdate = [&] { a->Cancel(); };
    manager.LaunchProcess(a);
    EXPECT_EQ(Pass(), (Trace{"a.update"}));
    EXPECT_TRUE(manager.Processes().empty());
    EXPECT_EQ(a->State(), ProcessState::CANCELLED);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "count down Cancel");
}

TEST_F(ProcessManagerTest, ProcessThatCancelsItselfWhileTerminatingIsRetired) {
    host::LogCapture log;
    auto a = Make("a", 1), b = Make("b");
    a->Attach(b);
    // The state is looked at again after OnTerminate. A cancel made there stops the callback and
    // the chain, though the process had been on its way to a normal end; the empty second pass
    // shows it isn't retired twice.
    a->onTerminate = [&] { a->Cancel(); };
    manager.LaunchProcess(a);
    EXPECT_EQ(Pass(), (Trace{"a.update", "a.terminate"}));
    EXPECT_TRUE(manager.Processes().empty());
    EXPECT_TRUE(Pass().empty());
}

TEST_F(ProcessManagerTest, PauseSkipsProcessesFinishedSinceTheLastPass) {
    auto running = Make("run"), terminated = Make("term"), cancelled = Make("cancel");
    for (auto& p : {running, terminated, cancelled}) manager.LaunchProcess(p);
    {
        // Takes in the info line that Cancel logs. No pass runs between finishing the two and
        // pausing, so the manager has had no chance to remove them and must go by their state.
        host::LogCapture quiet;
        terminated->Terminate();
        cancelled->Cancel();
    }
    trace.clear();
    manager.PauseProcesses(true);
    manager.PauseProcesses(false);
    EXPECT_EQ(trace, (Trace{"run.pause", "run.resume"}));
}

// Both entries share one update count. Pass one takes it to 2; in pass two the first entry brings
// it to 3 and terminates, and the second still gets its update before it is retired as well.
// OnTerminate and the callback therefore run twice for one process.
TEST_F(ProcessManagerTest, ProcessLaunchedTwiceIsUpdatedTwicePerPassAndLeavesWhole) {
    auto a = Make("a", 3);
    manager.LaunchProcess(a);
    manager.LaunchProcess(a);
    EXPECT_EQ(Pass(), (Trace{"a.update", "a.update"}));
    // The second update of the pass reaches 3: both entries see TERMINATED and both are removed.
    EXPECT_EQ(Pass(), (Trace{"a.update", "a.terminate", "a.callback", "a.update", "a.terminate", "a.callback"}));
    EXPECT_TRUE(manager.Processes().empty());
}

TEST_F(ProcessManagerTest, DeltaTimeReachesEveryProcessUnchanged) {
    auto a = Make("a"), b = Make("b");
    manager.LaunchProcess(a);
    manager.LaunchProcess(b);
    // A negative value makes clamping or taking the absolute value visible as well as scaling.
    Pass(-3.5f);
    EXPECT_EQ(a->lastDt, -3.5f);
    EXPECT_EQ(b->lastDt, -3.5f);
}

TEST(ProcessRythmerTest, DrivesItsManagerWithScaledFrameTimeOnlyWhenUsingHostTime) {
    host::Host host;
    Trace trace;
    auto& on = host.CreateObject("on").Add<ProcessRythmer>();
    auto& off = host.CreateObject("off").Add<ProcessRythmer>();
    off.useHostTime = false;
    auto a = std::make_shared<Scripted>("a", trace), b = std::make_shared<Scripted>("b", trace);
    on.ProcessManager().LaunchProcess(a);
    off.ProcessManager().LaunchProcess(b);
    // A frame of 0.25 s at scale 2 must arrive as 0.5 s. The component with host time switched off
    // leaves its manager idle until someone calls UpdateProcesses on it.
    host.SetTimeScale(2);
    host.RunFrame(0.25f);
    host.RunFrame(0.25f);
    EXPECT_EQ(a->updates, 2);
    EXPECT_FLOAT_EQ(a->lastDt, 0.5f);
    EXPECT_EQ(b->updates, 0);
    off.ProcessManager().UpdateProcesses(1);
    EXPECT_EQ(b->updates, 1);
}

TEST(ProcessRythmerTest, CloneGetsAnEmptyManagerOfItsOwn) {
    host::Host host;
    Trace trace;
    auto& original = host.CreateObject("r").Add<ProcessRythmer>();
    // Differs from the setting the previous test relies on by default, so finding false on the
    // copy proves the field was cloned. The running process must stay with the original, or two
    // managers would update it.
    original.useHostTime = false;
    original.ProcessManager().LaunchProcess(std::make_shared<Scripted>("a", trace));
    auto& copy = host.Instantiate(original.Owner());
    auto* rythmer = copy.Get<ProcessRythmer>();
    ASSERT_NE(rythmer, nullptr);
    EXPECT_FALSE(rythmer->useHostTime);
    EXPECT_TRUE(rythmer->ProcessManager().Processes().empty());
}
