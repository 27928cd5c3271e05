/*
 * Drives coroutines owned by behaviours through a Host, frame by frame, and checks when they
 * resume, in what order and what ends them. Small behaviours hold routines that leave traces in
 * fields, vectors or counters; a test starts one with StartRoutine, advances game time with
 * RunFrame and reads the traces. A started routine runs at once up to its first wait, so a trace
 * can exist before any frame has run. The later tests look at the scheduler's own bookkeeping:
 * waiting lists, reused slots, kept coroutine frames and the room for waits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/Host.h"
#include "host/Log.h"

using namespace host;

namespace {
class Runner : public Behaviour {
    HOST_COMPONENT(Runner)
public:
    // Game times at which routines passed a point, in the order they passed it. Parent stores its
    // time negated, so its entry can be told from Child's even when both fall in the same frame.
    std::vector<double> marks;
    int steps = 0;
    Routine WaitTwoSeconds() {
        marks.push_back(Time::Now());
        co_await WaitForSeconds{2.0f};
        marks.push_back(Time::Now());
    }
    Routine EveryFrame() {
        // The loop has no exit of its own, so the routine ends only from outside: by a stop, or
        // with its object's deactivation or destruction.
        while (true) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Routine Child() {
        co_await WaitForSeconds{1.0f};
        marks.push_back(Time::Now());
    }
    Routine Parent() {
        // StartRoutine runs Child up to its own wait before Parent suspends on the returned
        // handle, so the child's second is counted from the moment Parent starts.
        co_await StartRoutine(Child());
        marks.push_back(-Time::Now());
    }
    Routine Throws() {
        // Waiting first puts the throw inside a later RunFrame, where the scheduler resumes the
        // routine, rather than inside the StartRoutine call.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine EndOfFrameMark(std::vector<std::string>* order) {
        co_await EndOfFrame{};
        order->push_back("end");
    }
};

class LateMark : public Behaviour {
    HOST_COMPONENT(LateMark)
public:
    // Must be set before the first frame with this behaviour active, since OnLateUpdate
    // dereferences it unchecked. The vector belongs to the test.
    std::vector<std::string>* order = nullptr;
    void OnLateUpdate() override { order->push_back("late"); }
};
}  // namespace

TEST(RoutineTest, TwoSecondWaitWithFrameStepsOfPointFourResumesInTheFrameThatReachesTwoSeconds) {
    Host host;
    auto& r = host.CreateObject("r").Add<Runner>();
    r.StartRoutine(r.WaitTwoSeconds());
    int frame = 0;
    // The first mark is made by StartRoutine at time 0, so the loop waits for the second. Four
    // frames reach 1.6 s and the fifth 2.0 s; the cap of 20 lets a wait that never ends fail
    // instead of hang.
    while (r.marks.size() < 2 && frame < 20) {
        host.RunFrame(0.4f);
        ++frame;
    }
    EXPECT_EQ(frame, 5);
    ASSERT_EQ(r.marks.size(), 2u);
    EXPECT_NEAR(r.marks[1], 2.0, 1e-6);
}

TEST(RoutineTest, WaitUsesScaledTime) {
    Host host;
    host.SetTimeScale(0.5f);
    auto& r = host.CreateObject("r").Add<Runner>();
    r.StartRoutine(r.WaitTwoSeconds());
    for (int i = 0; i < 7; ++i) host.RunFrame(0.5f);  // 1.75 s of game time
    EXPECT_EQ(r.marks.size(), 1u);
    // The eighth frame adds 0.25 s of game time to the 1.75 s and reaches the two seconds, though
    // 4 s of unscaled time have been fed in.
    host.RunFrame(0.5f);
    EXPECT_EQ(r.marks.size(), 2u);
}

TEST(RoutineTest, RoutinesEndWhenTheObjectIsDeactivatedOrStopped) {
    Host host;
    auto& o = host.CreateObject("r");
    auto& r = o.Add<Runner>();
    RoutineHandle h = r.StartRoutine(r.EveryFrame());
    EXPECT_EQ(r.steps, 1);  // runs at once up to its first wait
    host.RunFrame(0.01f);
    EXPECT_EQ(r.steps, 2);
    o.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Activating the object again does not revive the ended routine: the next frame leaves steps
    // at 2.
    o.SetActive(true);
    host.RunFrame(0.01f);
    EXPECT_EQ(r.steps, 2);

    h = r.StartRoutine(r.EveryFrame());
    r.StopRoutine(h);
    host.RunFrame(0.01f);
    // The new routine took its one step inside StartRoutine, from 2 to 3, and was stopped before
    // the frame could give it another.
    EXPECT_EQ(r.steps, 3);
    EXPECT_EQ(host.Routines().RunningCount(), 0u);
}

TEST(RoutineTest, StartOnAnInactiveObjectStartsNothing) {
    Host host;
    LogCapture log;
    auto& o = host.CreateObject("sleeper");
    auto& r = o.Add<Runner>();
    o.SetActive(false);
    // Calling EveryFrame() only makes the coroutine; its body waits for StartRoutine to run it. A
    // refused start therefore leaves steps at 0, returns an invalid handle and logs one warning.
    EXPECT_FALSE(r.StartRoutine(r.EveryFrame()).IsValid());
    EXPECT_EQ(r.steps, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(RoutineTest, WaitingForAnotherRoutineResumesWhenItEnds) {
    Host host;
    auto& r = host.CreateObject("r").Add<Runner>();
    r.StartRoutine(r.Parent());
    // Child ends at 1.0 s, in the fourth frame. The fifth, at 1.25 s, shows that Parent went on in
    // the same frame as Child ended: had it been one frame late, its mark would be -1.25.
    for (int i = 0; i < 5; ++i) host.RunFrame(0.25f);
    ASSERT_EQ(r.marks.size(), 2u);
    EXPECT_NEAR(r.marks[0], 1.0, 1e-9);
    EXPECT_NEAR(r.marks[1], -1.0, 1e-9);
}

TEST(RoutineTest, ExceptionInARoutineIsLoggedAndEndsIt) {
    Host host;
    LogCapture log;
    auto& r = host.CreateObject("bomber").Add<Runner>();
    r.StartRoutine(r.Throws());
    host.RunFrame(0.01f);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // The log text names the owning object in quotes, followed by the exception's what().
    EXPECT_NE(log.Lines()[0].text.find("\"bomber\": boom"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(host.Routines().RunningCount(), 0u);
}

TEST(RoutineTest, EndOfFrameRunsAfterLateUpdateAndRender) {
    Host host;
    std::vector<std::string> order;
    auto& o = host.CreateObject("r");
    auto& r = o.Add<Runner>();
    o.Add<LateMark>().order = &order;
    host.SetRenderCallback([&] { order.push_back("render"); });
    r.StartRoutine(r.EndOfFrameMark(&order));
    host.RunFrame(0.01f);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "render", "end"}));
}

TEST(RoutineTest, DestroyingTheOwnerFromInsideItsRoutineIsSafe) {
    struct SelfDestruct : Behaviour {
        HOST_COMPONENT(SelfDestruct)
    public:
        bool after = false;
        Routine Run() {
            co_await NextFrame{};
            Owner().GetHost().Destroy(Owner());
            // This writes to a member after Destroy has been called on the owner, so the
            // component's memory has to outlast the running step. The routine is then dropped at
            // its next wait.
            after = true;
            co_await NextFrame{};
            after = false;  // never reached: the routine ended with its object
        }
    };
    Host host;
    auto& s = host.CreateObject("s").Add<SelfDestruct>();
    s.StartRoutine(s.Run());
    // Taken before the frame, so that it can show the component gone afterwards without touching
    // it.
    Ref<SelfDestruct> ref = &s;
    host.RunFrame(0.01f);
    EXPECT_FALSE(ref);
    host.RunFrame(0.01f);
    EXPECT_EQ(host.Routines().RunningCount(), 0u);
}

namespace {
// Routines that count their resumptions, for the waiting-on-a-routine cases.
class Waiters : public Behaviour {
    HOST_COMPONENT(Waiters)
public:
    Routine Sleep(float seconds) { co_await WaitForSeconds{seconds}; }
    // The counter is the test's own variable, so it can still be read after the behaviour and its
    // object are destroyed.
    Routine WaitOn(RoutineHandle target, int* resumed) {
        co_await target;
        ++*resumed;
    }
    Routine Outer(int* resumed) {
        co_await StartRoutine(Sleep(1.0f));
        ++*resumed;
    }
};

void RunSeconds(Host& host, double seconds) {
    // Adding 0.5 rounds to the nearest whole number of frames, so a product just under a whole
    // number does not lose one: 1.5 s gives 15.5, cut to 15 frames of 0.1 s.
    for (int i = 0; i < static_cast<int>(seconds * 10.0 + 0.5); ++i) host.RunFrame(0.1f);
}
}  // namespace

// Stopping either waiter of a routine leaves the other waiting; the stopped one's slot, reused by a
// routine waiting on something else, is not resumed when the first routine ends.
TEST(RoutineTest, StoppedWaiterNeitherCutsTheWaitingListNorWakesTheRoutineThatTakesItsSlot) {
    for (int stopped = 0; stopped < 2; ++stopped) {
        SCOPED_TRACE(stopped == 0 ? "first waiter stopped" : "second waiter stopped");
        Host host;
        auto& w = host.CreateObject("w").Add<Waiters>();
        const RoutineHandle a = w.StartRoutine(w.Sleep(1.0f));
        const RoutineHandle b = w.StartRoutine(w.Sleep(5.0f));
        int resumed[2] = {0, 0}, reuser = 0;
        const RoutineHandle waiter[2] = {w.StartRoutine(w.WaitOn(a, &resumed[0])),
                                         w.StartRoutine(w.WaitOn(a, &resumed[1]))};
        w.StopRoutine(waiter[stopped]);
        // Waits on b, which sleeps 5 s, while the stopped waiter was on a, which sleeps 1 s. At
        // 1.5 s a has ended and b has not, so a wake-up meant for the old waiter would show in
        // reuser.
        const RoutineHandle reused = w.StartRoutine(w.WaitOn(b, &reuser));
        EXPECT_EQ(reused.slot, waiter[stopped].slot);  // the case needs the slot taken again
        RunSeconds(host, 1.5);
        EXPECT_EQ(resumed[stopped], 0);
        EXPECT_EQ(resumed[1 - stopped], 1);
        EXPECT_EQ(reuser, 0);
        EXPECT_TRUE(reused.IsRunning());
        RunSeconds(host, 4.0);
        EXPECT_EQ(reuser, 1);
        EXPECT_EQ(host.Routines().RunningCount(), 0u);
    }
}

// Deactivating, destroying or stopping everything ends a routine waiting on a routine of the same
// object without resuming it; a waiter on another object still goes on when its target ends so.
TEST(RoutineTest, EndingAnObjectsRoutinesResumesNoneOfThemButOutsideWaitersGoOn) {
    enum How { Deactivate, Destroy, StopAll, OtherBehaviour };
    for (How how : {Deactivate, Destroy, StopAll, OtherBehaviour}) {
        SCOPED_TRACE(how);
        Host host;
        auto& o = host.CreateObject("o");
        auto& first = o.Add<Waiters>();
        auto& second = o.Add<Waiters>();  // stopped after the first when the object goes
        auto& outside = host.CreateObject("outside").Add<Waiters>();
        int inner = 0, watcher = 0;
        RoutineHandle target;
        if (how == OtherBehaviour) {
            target = first.StartRoutine(first.Sleep(1.0f));
            // Here the waiter belongs to another behaviour of the same object. The first
            // behaviour's routines end while this one is still waiting on them, and it must not be
            // resumed in between.
            second.StartRoutine(second.WaitOn(target, &inner));
        } else {
            target = first.StartRoutine(first.Outer(&inner));
        }
        outside.StartRoutine(outside.WaitOn(target, &watcher));
        switch (how) {
            case Deactivate:
            case OtherBehaviour: o.SetActive(false); break;
            case Destroy: host.Destroy(o); break;
            case StopAll: first.StopAllRoutines(); break;
        }
        EXPECT_EQ(inner, 0);
        // Checked before any frame runs: the outside waiter is resumed within the call that ended
        // its target.
        EXPECT_EQ(watcher, 1);
        // Runs past the one-second sleep, so a sleeper or waiter left behind would have had time
        // to resume and count.
        RunSeconds(host, 2.0);
        EXPECT_EQ(inner, 0);
        EXPECT_EQ(host.Routines().RunningCount(), 0u);
    }
}

TEST(RoutineTest, EndedFramesAreKeptBySizeAndHandedToTheNextRoutineOfThatSize) {
    Host host;
    auto& r = host.CreateObject("r").Add<Runner>();
    { Routine probe = r.EveryFrame(); }  // made, never started: only its frame is made and dropped
    // Read straight after the probe, before another routine's frame can replace the value.
    const size_t bytes = RoutineFrames::LastAllocated();
    ASSERT_GT(bytes, 0u);
    // The store is shared beyond this host and may already hold frames from earlier tests, so the
    // counts below are relative to this one.
    const size_t kept = RoutineFrames::Kept(bytes);
    ASSERT_GE(kept, 1u);
    // The second argument is the total to have on hand, not a number to add. Starting a routine
    // then takes one frame from the store, and stopping it puts that frame back.
    RoutineFrames::Reserve(bytes, kept + 3);
    EXPECT_EQ(RoutineFrames::Kept(bytes), kept + 3);
    const RoutineHandle running = r.StartRoutine(r.EveryFrame());
    EXPECT_EQ(RoutineFrames::Kept(bytes), kept + 2);
    host.RunFrame(0.016f);
    r.StopRoutine(running);
    EXPECT_EQ(RoutineFrames::Kept(bytes), kept + 3);
    EXPECT_EQ(r.steps, 2);
    // Last in, first out; frames too large to keep go back to the heap.
    void* frame = RoutineFrames::Allocate(bytes);
    RoutineFrames::Free(frame, bytes);
    EXPECT_EQ(RoutineFrames::Allocate(bytes), frame);
    RoutineFrames::Free(frame, bytes);
    constexpr size_t kLarge = size_t{1} << 20;
    RoutineFrames::Free(RoutineFrames::Allocate(kLarge), kLarge);
    EXPECT_EQ(RoutineFrames::Kept(kLarge), 0u);
}

namespace {
class Logger : public Behaviour {
    HOST_COMPONENT(Logger)
public:
    std::vector<int>* log = nullptr;
    Routine EveryFrame(int id) {
        for (;;) {
            co_await NextFrame{};
            log->push_back(id);
        }
    }
    Routine After(int id, float seconds) {
        co_await WaitForSeconds{seconds};
        log->push_back(id);
    }
};
}  // namespace

// More waits are taken between two passes than there is room for, most of them by routines stopped
// since: the list (or timer heap) closes up the stopped ones' places rather than growing, and the
// rest still go on once each, in the order they began waiting. Run with and without more room
// reserved than the waits need.
TEST(RoutineTest, WaitsBeyondTheRoomOfStoppedRoutinesKeepTheirOrderWithoutGrowing) {
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timer heap" : "frame list");
        Host host;
        std::vector<int> log;
        auto& l = host.CreateObject("l").Add<Logger>();
        l.log = &log;
        const size_t room = host.Routines().Capacity();
        // Four below the room, so one round of live waits fits by itself. With the three stopped
        // rounds, 4n waits are taken before a frame runs; a room of 64, for instance, would see
        // 240.
        const int n = static_cast<int>(room) - 4;
        auto start = [&](int id) { return l.StartRoutine(timed ? l.After(id, 0.05f) : l.EveryFrame(id)); };
        for (int round = 0; round < 3; ++round) {
            std::vector<RoutineHandle> stopped;
            // Stopped routines carry the id -1, so one that was resumed all the same would spoil
            // the log.
            for (int i = 0; i < n; ++i) stopped.push_back(start(-1));
            for (RoutineHandle h : stopped) l.StopRoutine(h);
        }
        std::vector<int> expected;
        for (int i = 0; i < n; ++i) {
            start(i);
            expected.push_back(i);
        }
        EXPECT_EQ(host.Routines().Capacity(), room);
        // Stops at the first frame that logs anything. The frame list resumes in frame 1, while
        // the 0.05 s timers come due together in frame 3, at 0.06 s, so equal due times must keep
        // their starting order.
        for (int frame = 0; frame < 10 && log.empty(); ++frame) host.RunFrame(0.02f);
        EXPECT_EQ(log, expected);
    }
}
