/*
 * Checks movers that advance at a speed instead of over a duration, and how they land exactly on
 * their end. The linear ones step by speed times tick length until they come within a band around
 * the end, then set the end value in the following tick. The distance mover derives its progress
 * from the length of the path and finishes in the tick that covers it. A target destroyed during
 * the run cancels the move.
 */
#include <memory>
#include <vector>

#include "ProcessTestSupport.h"
#include "core/process/LinearInterpolateProcess.h"
#include "core/process/TranformInterpolateProcess.h"
#include "core/process/TransformMoveXProcess.h"

using namespace Kestrel::Core::Runtime::Process;
using host::Vec3;
using ProcessTests::ProcessFixture;

using LinearInterpolateProcessTest = ProcessFixture;

TEST_F(LinearInterpolateProcessTest, ReportsTheValueEnteringTheBandThenTheExactEnd) {
    // At 3 units per second a 0.1 s tick adds 0.3, giving 0.3, 0.6 and 0.9. The last is within 0.2
    // of the end and is still reported as it is; the fourth tick reports 1 instead of 1.2.
    auto p = std::make_shared<LinearInterpolateProcess>(0.0f, 1.0f, 3.0f, 0.2f);
    std::vector<float> seen;
    p->TimeUpdateCallback.Subscribe([&](float v) { seen.push_back(v); });
    manager.LaunchProcess(p);
    Passes(3, 0.1f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[2], 0.9f, 1e-5f);
    EXPECT_EQ(manager.Processes().size(), 1u) << "terminates in the tick after entering the band";
    Passes(1, 0.1f);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3], 1.0f);
    EXPECT_TRUE(manager.Processes().empty());
}

TEST_F(LinearInterpolateProcessTest, MoveXSetInfoTurnsTheSpeedTowardsTheEndAndSnapsOntoIt) {
    target.GetTransform().SetPosition(Vec3(7, 1, 2));
    auto p = std::make_shared<TransformMoveXProcess>(Target(), 0.0f, 10.0f, 3.0f);
    std::vector<float> heard;
    p->TimeUpdateCallback.Subscribe([&](float v) { heard.push_back(v); });
    // Replaces the 0 to 10 range given at construction. The end now lies below the start, so the
    // speed of 3 has to act as -3, and the first tick of 0.11 s takes 5 to 4.67. The target's own
    // x of 7 plays no part.
    p->SetInfo(5.0f, 2.0f);
    EXPECT_EQ(p->Current, 5.0f);
    manager.LaunchProcess(p);
    manager.UpdateProcesses(0.11f);
    EXPECT_NEAR(target.GetTransform().Position().x, 5.0f - 0.33f, 1e-5f);
    float last = 5.0f;
    int passes = 1;
    // Nine ticks of 0.33 bring x to 2.03, the first value inside the band (the eighth gives 2.36),
    // and the tenth snaps it to 2. The limit of 100 keeps a mover that heads the wrong way from
    // hanging the test.
    while (!manager.Processes().empty() && passes < 100) {
        last = target.GetTransform().Position().x;
        manager.UpdateProcesses(0.11f);
        ++passes;
    }
    EXPECT_NEAR(last, 2.03f, 1e-4f) << "stopped inside the 0.2 band";
    EXPECT_EQ(target.GetTransform().Position(), Vec3(2, 1, 2));
    EXPECT_TRUE(heard.empty()) << "the target is the only output";
}

TEST_F(LinearInterpolateProcessTest, MoveXWithAGoneTargetCancelsWithAnError) {
    host::LogCapture log;
    auto& obj = host.CreateObject("doomed");
    auto p = std::make_shared<TransformMoveXProcess>(host::Ref<host::Transform>(&obj.GetTransform()), 0.0f, 1.0f, 1.0f);
    manager.LaunchProcess(p);
    host.Destroy(obj);
    // The second pass proves the cancelled move is gone: it adds no further log lines.
    Passes(2, 0.1f);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{
                              "error: TransformMoveXProcess: the target is gone; the move is cancelled",
                              "info: count down Cancel"}));
    EXPECT_TRUE(manager.Processes().empty());
}

TEST_F(LinearInterpolateProcessTest, DistanceMoverWritesTheEndInTheTickThatReachesIt) {
    auto p = std::make_shared<TranformInterpolateProcess>();
    p->SetInfo(Target(), Vec3(0, 1, 0), Vec3(6, 9, 0), 2.0f);  // 10 units at 2 per second
    manager.LaunchProcess(p);
    // The offset is (6, 8, 0), 10 units long, so the trip takes 5 s. After two seconds 0.4 of it
    // is covered: x is 2.4 and y is 1 + 3.2 = 4.2.
    Passes(2, 1.0f);
    EXPECT_EQ(target.GetTransform().Position(), Vec3(2.4f, 4.2f, 0));
    Passes(2, 1.0f);
    EXPECT_EQ(manager.Processes().size(), 1u);
    Passes(1, 1.0f);
    EXPECT_EQ(target.GetTransform().Position(), Vec3(6, 9, 0));
    EXPECT_TRUE(manager.Processes().empty());
}

// With a path of length 0, dividing the distance covered by the length would be 0/0 and put NaN
// into the position. A tick of zero length must still finish the move.
TEST_F(LinearInterpolateProcessTest, DistanceMoverOverNoDistanceWritesTheEndNotNaN) {
    auto p = std::make_shared<TranformInterpolateProcess>();
    p->SetInfo(Target(), Vec3(3, 3, 3), Vec3(3, 3, 3), 2.0f);
    manager.LaunchProcess(p);
    Passes(1, 0.0f);
    EXPECT_EQ(target.GetTransform().Position(), Vec3(3, 3, 3));
    EXPECT_TRUE(manager.Processes().empty());
}
