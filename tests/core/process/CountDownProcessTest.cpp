/*
 * Feeds a countdown by hand with ticks and with a clock the tests move, then checks the numbers it
 * reports, the value it holds and when its manager lets it go. Ticks and clock are separate
 * inputs: UpdateProcesses steps the count, while clock time matters across a pause. Launch
 * subscribes before it starts the process, because the start value is reported during the launch
 * itself. Two tests work without the fixture: one for a clock with an offset, one for a countdown
 * whose response to pausing depends on the platform.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProcessTestSupport.h"
#include "core/process/CountDownProcess.h"
#include "core/process/CountDownProcessPause.h"
#include "core/process/DeviceTrustedClock.h"
#include "core/process/TrustedClock.h"
#include "host/Screen.h"

using namespace Kestrel::Core::Runtime::Process;
using namespace std::chrono_literals;

namespace {

class FakeClock : public ITrustedClock {
public:
    DateTime Now() const override { return now; }
    // Some afternoon well after the time epoch, on a whole second.
    DateTime now = DateTime{std::chrono::local_days{std::chrono::year{2024} / 3 / 9}.time_since_epoch() + 15h};
};

struct CountDownProcessTest : ::testing::Test {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    ProcessManager manager;
    std::vector<int32_t> seen;

    // The clock is set through a static call and so outlasts a single test. SetUp installs this
    // test's own fake, and TearDown passes null rather than leave that fake in place for later
    // tests.
    void SetUp() override { TrustedClock::Use(clock); }
    void TearDown() override { TrustedClock::Use(nullptr); }

    std::shared_ptr<CountDownProcess> Launch(int32_t from, int32_t to) {
        auto p = std::make_shared<CountDownProcess>(from, to);
        p->TimeUpdateCallback.Subscribe([this](int32_t v) { seen.push_back(v); });
        manager.LaunchProcess(p);
        return p;
    }
};

}  // namespace

TEST_F(CountDownProcessTest, ReportsEveryWholeSecondAndTerminatesOnTheEnd) {
    auto p = Launch(3, 0);
    EXPECT_EQ(seen, (std::vector<int32_t>{3}));
    manager.UpdateProcesses(0.6f);
    manager.UpdateProcesses(0.6f);  // 1.2 s: one step, the excess dropped
    manager.UpdateProcesses(0.6f);
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 2}));
    manager.UpdateProcesses(5.0f);  // one step a tick, however long the tick
    manager.UpdateProcesses(1.0f);
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_TRUE(manager.Processes().empty()) << "terminated in the tick that reported 0";
    EXPECT_EQ(p->Current, 0);

    // Every begin starts over.
    seen.clear();
    // The subscription made in Launch is still attached, so the relaunch reports 3 into the same
    // list without subscribing again.
    manager.LaunchProcess(p);
    EXPECT_EQ(seen, (std::vector<int32_t>{3}));
}

// Two ticks bring 10 to 8 while the clock stands still. The pause begins on a whole second and
// lasts 3.7 s, which counts as 3, so the resume moves 8 to 5. A listener hears nothing of 7, 6 or
// 5; the next number it gets is 4, from an ordinary tick.
TEST_F(CountDownProcessTest, PausedAndResumedItCatchesUpTheClockTimeWithoutAReport) {
    auto p = Launch(10, 0);
    manager.UpdateProcesses(1.0f);
    manager.UpdateProcesses(1.0f);
    ASSERT_EQ(p->Current, 8);
    manager.PauseProcesses(true);
    clock->now += 3700ms;
    manager.PauseProcesses(false);
    EXPECT_EQ(p->Current, 5);
    EXPECT_EQ(seen, (std::vector<int32_t>{10, 9, 8}));
    manager.UpdateProcesses(1.0f);
    EXPECT_EQ(seen.back(), 4);
    EXPECT_EQ(p->State(), ProcessState::STARTED);
}

TEST_F(CountDownProcessTest, ResumeCases) {
    struct Case {
        std::string name;
        std::vector<std::chrono::milliseconds> pauses;  // clock advance between Pause(true) and Pause(false)
        int extraResumes;                               // Pause(false) calls with no Pause(true) before them
        std::chrono::milliseconds advanceBeforeExtra;
        int32_t current;
        bool terminated;
    };
    // The last case starts at 15:00:00.0. Its 900 ms pause begins and ends within second 0 and
    // counts nothing; the 200 ms pause runs from 0.9 to 1.1, so its stamps are 0 and 1 and the
    // count goes from 5 to 4.
    const std::vector<Case> cases = {
        {"no pause at all", {}, 1, 50s, 5, false},
        {"under a second", {900ms}, 0, 0s, 5, false},
        {"longer than the rest of the count", {100s}, 0, 0s, 0, true},
        {"exactly the rest of the count", {5s}, 0, 0s, 0, true},
        {"a second resume counts nothing more", {2s}, 1, 30s, 3, false},
        {"a clock that went back counts nothing", {-20s}, 0, 0s, 5, false},
        {"two pauses add up", {2s, 1s}, 0, 0s, 2, false},
        // The stamps are whole seconds: a short pause across a second boundary counts that second.
        {"stamps a second apart", {900ms, 200ms}, 0, 0s, 4, false},
    };
    const auto base = clock->now;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Back to a whole second: the sub-second part of the start time decides how many seconds a
        // short pause counts, so an advance left over from the previous case would change the
        // result.
        clock->now = base;
        auto p = Launch(5, 0);
        for (auto d : c.pauses) {
            p->Pause(true);
            clock->now += d;
            p->Pause(false);
        }
        clock->now += c.advanceBeforeExtra;
        // A resume without its own pause must find no earlier stamp to count from. After the 2 s
        // pause the count is 3, and the 30 s that follow leave it there.
        for (int i = 0; i < c.extraResumes; ++i) p->Pause(false);
        EXPECT_EQ(p->Current, c.current);
        EXPECT_EQ(seen, (std::vector<int32_t>{5})) << "no report for a jump";
        EXPECT_EQ(p->State() == ProcessState::TERMINATED, c.terminated);
        // The resume has already set the state, but the process stays in the manager until a pass.
        // That pass brings a full second, which must not step 0 down to -1.
        if (c.terminated) {
            // Terminated at the manager's next check, with no step below the end on the way.
            manager.UpdateProcesses(1.0f);
            EXPECT_TRUE(manager.Processes().empty());
            EXPECT_EQ(seen, (std::vector<int32_t>{5}));
            EXPECT_EQ(p->Current, 0);
        }
        while (!manager.Processes().empty()) manager.UpdateProcesses(1.0f);
    }
}

// The end is tested before stepping down: the launch reports 2, and the one-second tick terminates
// without reporting again or reaching 1.
TEST_F(CountDownProcessTest, CountThatStartsOnItsEndTerminatesAfterASecondWithoutGoingBelow) {
    auto p = Launch(2, 2);
    manager.UpdateProcesses(1.0f);
    EXPECT_EQ(seen, (std::vector<int32_t>{2}));
    EXPECT_TRUE(manager.Processes().empty());
    EXPECT_EQ(p->Current, 2);
}

TEST(DeviceTrustedClockTest, AddsItsOffsetToDeviceTime) {
    DeviceTrustedClock clock;
    Kestrel::Core::Runtime::Utils::DeviceClock device;
    clock.SetOffset(std::chrono::hours{-30});
    // Device time keeps moving, so equality can't be expected. The corrected reading is taken
    // between two raw ones, which puts its distance at -30 h or more from the first and -30 h or
    // less from the second.
    const auto before = device.Now();
    const auto corrected = clock.Now();
    const auto after = device.Now();
    EXPECT_GE(corrected - before, -30h);
    EXPECT_LE(corrected - after, -30h);
}

TEST(CountDownProcessPauseTest, PauseFlagHaltsTheCountOnIOSOnly) {
    struct Case {
        host::Platform platform;
        int32_t afterPausedTicks;
    };
    for (const Case c : {Case{host::Platform::Desktop, 2}, Case{host::Platform::Android, 2}, Case{host::Platform::IOS, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        host::Screen::SetPlatform(c.platform);
        ProcessManager manager;
        std::vector<int32_t> seen;
        auto p = std::make_shared<CountDownProcessPause>(5, 0);
        p->TimeUpdateCallback.Subscribe([&](int32_t v) { seen.push_back(v); });
        manager.LaunchProcess(p);
        // With the flag set, three ticks still bring 5 to 2 on desktop and Android, while iOS
        // stays at 5. After the flag is cleared, one tick gives 1 and 4 respectively.
        manager.PauseProcesses(true);
        for (int i = 0; i < 3; ++i) manager.UpdateProcesses(1.0f);
        EXPECT_EQ(p->Current, c.afterPausedTicks);
        manager.PauseProcesses(false);
        manager.UpdateProcesses(1.0f);
        EXPECT_EQ(p->Current, c.afterPausedTicks - 1);
        EXPECT_EQ(seen.front(), 5);
        EXPECT_EQ(seen.back(), c.afterPausedTicks - 1);
        while (!manager.Processes().empty()) manager.UpdateProcesses(1.0f);
        EXPECT_EQ(seen.back(), 0);
    }
    // The platform is static state like the clock, so it is put back for the tests that follow.
    host::Screen::Reset();
}
