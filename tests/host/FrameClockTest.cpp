#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/Host.h"
#include "host/RigidBody.h"

using namespace host;

namespace {
// Notes the game time of every physics step and, in the first one, begins a one-second wait.
class StepClock : public Behaviour {
    HOST_COMPONENT(StepClock)
public:
    std::vector<double> steps;
    double waitBegan = -1, waitEnded = -1;
    void OnPhysicsStep() override {
        steps.push_back(Time::Now());
        if (waitBegan < 0) StartRoutine(WaitOneSecond());
    }
    Routine WaitOneSecond() {
        waitBegan = Time::Now();
        co_await WaitForSeconds{1.0f};
        waitEnded = Time::Now();
    }
};

struct Pace {
    float frame, scale;
};
}  // namespace

// Frames too long for the step budget (0.1 s at 2x needs ten 0.02 s steps, eight are allowed) and
// ordinary ones: physics steps sit on the one game clock, evenly spaced, never ahead of frame time and
// less than a step behind; a body moved by them keeps pace with game time; a wait begun in a step
// lasts its full second of frame time.
TEST(FrameClockTest, PhysicsStepsKeepToGameTimeWhateverTheFrameLengthAndScale) {
    for (const Pace pace : {Pace{0.1f, 2.0f}, Pace{0.2f, 1.0f}, Pace{0.016f, 1.0f}, Pace{0.033f, 0.5f},
                            Pace{0.5f, 3.0f}, Pace{0.05f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << pace.frame << " s frames at " << pace.scale << "x");
        Host host(Host::Settings{0.02f, 8});
        host.SetTimeScale(pace.scale);
        auto& o = host.CreateObject("walker");
        auto& clock = o.Add<StepClock>();
        o.Add<RigidBody>().velocity = {1.0f, 0.0f, 0.0f};
        // The worst each frame shows: physics ahead of the frame, behind it, and delta against the clock.
        double ahead = 0, behind = 0, deltaError = 0;
        for (int i = 0; i < 400 && host.Time() < 2.0; ++i) {
            const double before = host.Time();
            host.RunFrame(pace.frame);
            deltaError = std::max(deltaError, std::abs(host.DeltaTime() - (host.Time() - before)));
            if (clock.steps.empty()) continue;  // short frames before the first step
            ahead = std::max(ahead, clock.steps.back() - host.Time());
            behind = std::max(behind, host.Time() - clock.steps.back());
        }
        EXPECT_LE(ahead, 1e-9);
        EXPECT_LT(behind, 0.02);
        EXPECT_LT(deltaError, 1e-6);
        for (size_t k = 1; k < clock.steps.size(); ++k) ASSERT_NEAR(clock.steps[k] - clock.steps[k - 1], 0.02, 1e-9);
        const double walked = o.GetTransform().Position().x;
        EXPECT_NEAR(walked, clock.steps.back(), 1e-4);
        EXPECT_LT(host.Time() - walked, 0.02 + 1e-4);
        ASSERT_GE(clock.waitEnded, 0.0);
        EXPECT_GE(clock.waitEnded - clock.waitBegan, 1.0 - 1e-6);
        EXPECT_LT(clock.waitEnded - clock.waitBegan, 1.0 + host.DeltaTime() + 0.02);
    }
}

// The case measured in play: physics time had fallen a second behind frame time after 25 frames.
TEST(FrameClockTest, DroppedBacklogHoldsFrameTimeToTheStepsTaken) {
    Host host(Host::Settings{0.02f, 8});
    host.SetTimeScale(2.0f);
    auto& clock = host.CreateObject("c").Add<StepClock>();
    for (int i = 0; i < 25; ++i) host.RunFrame(0.1f);
    EXPECT_EQ(clock.steps.size(), 200u);
    EXPECT_DOUBLE_EQ(host.Time(), clock.steps.back());
    EXPECT_NEAR(host.Time(), 200.0 * host.FixedDeltaTime(), 1e-9);
    EXPECT_NEAR(host.UnscaledTime(), 2.5, 1e-6);
}
