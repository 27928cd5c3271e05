/*
 * Runs coroutines in a small host and records the frame in which each wait ends. The wait objects
 * are shared by all routines, so the tests check that one routine's wait neither uses up nor
 * shortens another's.
 */
#include "core/utils/WaitUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/Host.h"

using namespace Kestrel::Core::Runtime::Utils;

namespace {

class Waiter : public host::Behaviour {
    HOST_COMPONENT(Waiter)
public:
    std::vector<int64_t> frames;
    host::Routine TwiceTheSameWait() {
        // The same object is awaited twice, so a wait that kept its elapsed time would end too
        // soon the second time.
        co_await WaitUtils::Wait0p1Sec;
        frames.push_back(host::Time::Frame());
        co_await WaitUtils::Wait0p1Sec;
        frames.push_back(host::Time::Frame());
    }
    host::Routine UntilEndOfFrame() {
        co_await WaitUtils::WaitForFrame;
        frames.push_back(host::Time::Frame());
    }
};

TEST(WaitUtils, SharedWaitsPauseEveryRoutineThatYieldsThem) {
    host::Host host;
    auto& a = host.CreateObject("a").Add<Waiter>();
    auto& b = host.CreateObject("b").Add<Waiter>();
    host.RunFrame(0.0f);
    const int64_t start = host.FrameCount();
    a.StartRoutine(a.TwiceTheSameWait());
    b.StartRoutine(b.TwiceTheSameWait());
    for (int i = 0; i < 6; ++i) host.RunFrame(0.06f);
    // 0.06 s frames: each 0.1 s wait ends in its second frame.
    const std::vector<int64_t> expected{start + 2, start + 4};
    EXPECT_EQ(a.frames, expected);
    EXPECT_EQ(b.frames, expected);
}

TEST(WaitUtils, WaitForFrameEndsWithTheCurrentFrame) {
    host::Host host;
    auto& w = host.CreateObject("w").Add<Waiter>();
    host.RunFrame(0.02f);
    w.StartRoutine(w.UntilEndOfFrame());
    host.RunFrame(0.02f);
    // Stops the test before the index below could read an empty vector.
    ASSERT_EQ(w.frames.size(), 1u);
    // Equal frame numbers show that the routine resumed within the frame that started its wait.
    EXPECT_EQ(w.frames[0], host.FrameCount());
}

}  // namespace
