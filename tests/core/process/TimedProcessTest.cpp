/*
 * Checks the timing shared by interpolations of fixed duration, using a subclass that stores the
 * current value at each TimeUpdated call. Ticks short of the duration give interpolated values;
 * the tick that reaches it gives the end value alone.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "ProcessTestSupport.h"
#include "core/process/InterpolateProcess.h"

using namespace Kestrel::Core::Runtime::Process;
using ProcessTests::ProcessFixture;

namespace {
// Records the value of every tick.
class Recording : public InterpolateProcess {
public:
    using InterpolateProcess::InterpolateProcess;
    void TimeUpdated() override { values.push_back(CurrentValue()); }
    std::vector<float> values;
};
}  // namespace

using TimedProcessTest = ProcessFixture;

TEST_F(TimedProcessTest, TicksBeforeTheDurationAndWritesTheEndValueOnTermination) {
    auto p = std::make_shared<Recording>(0.5f, 1.0f, 0.0f);
    manager.LaunchProcess(p);
    Passes(2, 0.2f);
    ASSERT_EQ(p->values.size(), 2u);
    EXPECT_NEAR(p->values[0], 0.6f, 1e-6f);
    EXPECT_NEAR(p->values[1], 0.2f, 1e-6f);
    Passes(1, 0.2f);  // t = 0.6: terminated without a tick of its own, then the end value
    ASSERT_EQ(p->values.size(), 3u);
    EXPECT_EQ(p->values[2], 0.0f);
    EXPECT_TRUE(manager.Processes().empty());
}

// A new launch doesn't reset the elapsed time. The first run left it at 1 s, beyond the 0.5 s
// duration, so even a 0.01 s tick ends the process with 4; a fresh start would give 2.04 and keep
// running.
TEST_F(TimedProcessTest, RelaunchedAfterFinishingItEndsInItsFirstTickWithTheEndValue) {
    auto p = std::make_shared<Recording>(0.5f, 2.0f, 4.0f);
    manager.LaunchProcess(p);
    Passes(1, 1.0f);
    p->values.clear();
    manager.LaunchProcess(p);
    Passes(1, 0.01f);
    EXPECT_EQ(p->values, (std::vector<float>{4.0f}));
    EXPECT_TRUE(manager.Processes().empty());
}

// Elapsed time over duration would be 0/0 here. The end value has to be written without that
// division.
TEST_F(TimedProcessTest, ZeroDurationWritesTheEndValueNotNaN) {
    auto p = std::make_shared<Recording>(0.0f, 1.0f, 3.0f);
    manager.LaunchProcess(p);
    Passes(1, 0.0f);
    EXPECT_EQ(p->values, (std::vector<float>{3.0f}));
}
