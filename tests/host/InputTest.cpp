/*
 * Feeds pointer and finger events into a running host and checks what game code sees of them in
 * each frame. Fed input stays queued until the next RunFrame, so the tests feed first, run a frame
 * and then read the flags or the event log. Each test gets a fresh Host from the fixture, while
 * Pointer and Fingers are reached through static calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Fingers.h"
#include "host/Host.h"
#include "host/Pointer.h"

using namespace host;

namespace {
struct InputTest : ::testing::Test {
    Host host;
    std::string Flags() {
        std::string s;
        s += Pointer::Pressed() ? 'P' : '-';
        s += Pointer::Held() ? 'H' : '-';
        s += Pointer::Released() ? 'R' : '-';
        return s;
    }
};
}  // namespace

TEST_F(InputTest, PointerFlagsLastTheWholeFrameAndClearTheNext) {
    std::vector<std::string> frames;
    auto frame = [&] {
        host.RunFrame(0.016f);
        frames.push_back(Flags());
    };
    Pointer::FeedDown({10, 20});
    EXPECT_EQ(Flags(), "---");  // fed input waits for the next frame
    frame();
    frame();
    Pointer::FeedMove({30, 40});
    frame();
    EXPECT_EQ(Pointer::Position(), Vec2(30, 40));
    Pointer::FeedUp({35, 45});
    frame();
    frame();
    Pointer::FeedDown({1, 1});  // a tap within one frame: both edges are seen
    Pointer::FeedUp({2, 2});
    frame();
    frame();
    // One entry per frame: the down, a quiet hold, the move, the up, an idle frame, the tap and
    // another idle frame. The tap reads P-R because Held describes the state after the last fed
    // event, and by then the pointer is up.
    EXPECT_EQ(frames, (std::vector<std::string>{"PH-", "-H-", "-H-", "--R", "---", "P-R", "---"}));
    EXPECT_EQ(Pointer::Position(), Vec2(2, 2));
}

TEST_F(InputTest, PointerFlagsHoldThroughEveryPhysicsStepOfAFrame) {
    struct Probe : Behaviour {
        HOST_COMPONENT(Probe)
    public:
        int pressedSteps = 0;
        void OnPhysicsStep() override { pressedSteps += Pointer::Pressed(); }
    };
    auto& p = host.CreateObject("probe").Add<Probe>();
    Pointer::FeedDown({0, 0});
    host.RunFrame(0.1f);  // five physics steps
    EXPECT_EQ(p.pressedSteps, 5);
}

TEST_F(InputTest, FingerEventsCarryTheirPositionsAndThePointerDrivesFingerZero) {
    std::vector<std::string> log;
    auto record = [&](const char* what) {
        return [&log, what](const Finger& f) {
            log.push_back(std::string(what) + std::to_string(f.index) + "@" + std::to_string(int(f.screenPosition.x)));
        };
    };
    Fingers::FingerDown().Subscribe(record("down"));
    Fingers::FingerUp().Subscribe(record("up"));
    Fingers::FingerUpdate().Subscribe(record("update"));

    Pointer::FeedDown({100, 0});
    Fingers::FeedDown(1, {300, 0});
    host.RunFrame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"down0@100", "down1@300", "update0@100", "update1@300"}));
    log.clear();
    Pointer::FeedMove({150, 0});
    Pointer::FeedUp({160, 0});
    host.RunFrame(0.016f);
    // Finger 0 moved to 150 and lifted at 160 within one frame, so it raises only the up event, at
    // the final position, and no update.
    EXPECT_EQ(log, (std::vector<std::string>{"up0@160", "update1@300"}));
    EXPECT_EQ(Fingers::Active().size(), 1u);
    log.clear();
    Fingers::FeedUp(7, {0, 0});  // a finger never down raises nothing
    host.RunFrame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"update1@300"}));
}
