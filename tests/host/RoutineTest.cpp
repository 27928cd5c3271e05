#include <gtest/gtest.h>

#include <vector>

#include "host/Host.h"
#include "host/Log.h"

using namespace host;

namespace {
class Runner : public Behaviour {
    HOST_COMPONENT(Runner)
public:
    std::vector<double> marks;
    int steps = 0;
    Routine WaitTwoSeconds() {
        marks.push_back(Time::Now());
        co_await WaitForSeconds{2.0f};
        marks.push_back(Time::Now());
    }
    Routine EveryFrame() {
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
        co_await StartRoutine(Child());
        marks.push_back(-Time::Now());
    }
    Routine Throws() {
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
    std::vector<std::string>* order = nullptr;
    void OnLateUpdate() override { order->push_back("late"); }
};
}  // namespace

TEST(RoutineTest, TwoSecondWaitWithFrameStepsOfPointFourResumesInTheFrameThatReachesTwoSeconds) {
    Host host;
    auto& r = host.CreateObject("r").Add<Runner>();
    r.StartRoutine(r.WaitTwoSeconds());
    int frame = 0;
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
    o.SetActive(true);
    host.RunFrame(0.01f);
    EXPECT_EQ(r.steps, 2);

    h = r.StartRoutine(r.EveryFrame());
    r.StopRoutine(h);
    host.RunFrame(0.01f);
    EXPECT_EQ(r.steps, 3);
    EXPECT_EQ(host.Routines().RunningCount(), 0u);
}

TEST(RoutineTest, StartOnAnInactiveObjectStartsNothing) {
    Host host;
    LogCapture log;
    auto& o = host.CreateObject("sleeper");
    auto& r = o.Add<Runner>();
    o.SetActive(false);
    EXPECT_FALSE(r.StartRoutine(r.EveryFrame()).IsValid());
    EXPECT_EQ(r.steps, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(RoutineTest, WaitingForAnotherRoutineResumesWhenItEnds) {
    Host host;
    auto& r = host.CreateObject("r").Add<Runner>();
    r.StartRoutine(r.Parent());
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
            after = true;
            co_await NextFrame{};
            after = false;  // never reached: the routine ended with its object
        }
    };
    Host host;
    auto& s = host.CreateObject("s").Add<SelfDestruct>();
    s.StartRoutine(s.Run());
    Ref<SelfDestruct> ref = &s;
    host.RunFrame(0.01f);
    EXPECT_FALSE(ref);
    host.RunFrame(0.01f);
    EXPECT_EQ(host.Routines().RunningCount(), 0u);
}
