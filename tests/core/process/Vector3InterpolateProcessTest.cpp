/*
 * Runs timed vector interpolations that move or scale a transform, covering delay, easing curve,
 * reuse, lost targets and pooling. SetInfo prepares a run: it stores the values, arms the delay
 * and clears the chain, so Attach has to come after it. Launching then starts the run, ticks write
 * to the target, and completion function and chain follow a normal end. Launching again without
 * SetInfo repeats the interpolation with the chain but without the delay.
 */
#include <memory>
#include <string>
#include <vector>

#include "ProcessTestSupport.h"
#include "core/containers/MemoryPool.h"
#include "core/process/TransformInterpolateProcess.h"
#include "core/process/TransformScaleProcess.h"

using namespace Kestrel::Core::Runtime::Process;
using host::Vec3;
using ProcessTests::Marker;
using ProcessTests::ProcessFixture;

namespace {
class Probe : public Vector3InterpolateProcess {
public:
    using Vector3InterpolateProcess::curVector3;
};

void ExpectVec(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
}  // namespace

using Vector3InterpolateProcessTest = ProcessFixture;

TEST_F(Vector3InterpolateProcessTest, DelayEndsInTheTickThatReachesItAndDropsItsExcess) {
    // Differs from the start value of the move, so even a write of that start during the delay
    // would be noticed.
    const Vec3 untouched(-1, -1, -1);
    target.GetTransform().SetLocalPosition(untouched);
    auto p = std::make_shared<TransformInterpolateProcess>();
    p->SetInfo(Target(), Vec3(0), Vec3(10, 0, 0), 2.0f, false, 1.0f, nullptr, nullptr);
    manager.LaunchProcess(p);
    for (int tick = 1; tick <= 3; ++tick) {
        manager.UpdateProcesses(0.4f);
        ExpectVec(target.GetTransform().LocalPosition(), untouched);
    }
    // The delay of 1 s ended at 1.2 s and the extra 0.2 s is lost. Progress is 0.4 of 2 s, hence x
    // = 2; with the excess kept it would be 3. With no curve given, progress is linear.
    manager.UpdateProcesses(0.4f);  // t = 0.4 of 2 s
    ExpectVec(target.GetTransform().LocalPosition(), Vec3(2, 0, 0));
}

TEST_F(Vector3InterpolateProcessTest, OvershootingCurveMovesPastTheEndAndTerminatesExactlyOnIt) {
    // 1.2 at one half, 1 at the end.
    auto curve = [](float p) { return p + 2.8f * p * (1 - p); };
    auto p = std::make_shared<Probe>();
    int completed = 0;
    p->SetInfo(Vec3(0), Vec3(10, 20, 0), 1.0f, 0.0f, curve, [&] { ++completed; });
    manager.LaunchProcess(p);
    // The curve gives 0.5 + 2.8 * 0.25 = 1.2, and the result isn't clamped: 10 becomes 12 and 20
    // becomes 24.
    Passes(1, 0.5f);
    ExpectVec(p->curVector3, Vec3(12, 24, 0));
    Passes(1, 0.5f);
    EXPECT_EQ(p->curVector3, Vec3(10, 20, 0));
    EXPECT_EQ(completed, 1);
}

TEST_F(Vector3InterpolateProcessTest, WritesWorldOrLocalPositionAsAsked) {
    auto& parent = host.CreateObject("parent");
    parent.GetTransform().SetPosition(Vec3(100, 0, 0));
    target.GetTransform().SetParent(&parent.GetTransform(), false);
    struct Case {
        bool world;
        Vec3 expectedWorld;
    };
    // Both cases reach 5 half-way. Written as a world position that is the final place; written as
    // a local one, the parent's 100 is added.
    for (const Case c : {Case{true, Vec3(5, 0, 0)}, Case{false, Vec3(105, 0, 0)}}) {
        auto p = std::make_shared<TransformInterpolateProcess>();
        p->SetInfo(Target(), Vec3(0), Vec3(10, 0, 0), 1.0f, c.world, 0.0f, nullptr, nullptr);
        manager.LaunchProcess(p);
        Passes(1, 0.5f);
        ExpectVec(target.GetTransform().Position(), c.expectedWorld);
        // Finishes the move, so that it is out of the manager and can't overwrite the next case's
        // position.
        Passes(1, 1.0f);
    }
}

TEST_F(Vector3InterpolateProcessTest, SetInfoDropsThePreviousChainAndRearmsTheDelay) {
    auto p = std::make_shared<TransformScaleProcess>();
    auto first = std::make_shared<Marker>();
    p->SetInfo(Target(), Vec3(1), Vec3(2), 1.0f, 0.5f, nullptr, nullptr);
    p->Attach(first);
    manager.LaunchProcess(p);
    Passes(3, 0.6f);  // delay, half-way, end
    EXPECT_EQ(first->begins, 1);
    EXPECT_EQ(target.GetTransform().LocalScale(), Vec3(2));

    // Launched again without SetInfo: no delay, and the chain is still there.
    manager.LaunchProcess(p);
    // Half of the one-second run is done at once, giving 1.5. The elapsed time was reset by the
    // launch, but the delay spent in the first run wasn't armed again.
    Passes(1, 0.5f);
    ExpectVec(target.GetTransform().LocalScale(), Vec3(1.5f));
    Passes(1, 0.6f);
    EXPECT_EQ(first->begins, 2);

    p->SetInfo(Target(), Vec3(3), Vec3(4), 1.0f, 0.5f, nullptr, nullptr);
    EXPECT_TRUE(p->Attached().empty());
    manager.LaunchProcess(p);
    // This tick goes into the new delay. Without one, the scale would already be 3.6 instead of
    // the 2 left by the previous run.
    Passes(1, 0.6f);
    EXPECT_EQ(target.GetTransform().LocalScale(), Vec3(2)) << "delaying again";
}

// A target that disappears mid-run cancels the process at its next tick. The scale process says so
// only through the cancel line; the movers also log an error naming themselves.
TEST_F(Vector3InterpolateProcessTest, GoneTargetCancelsWithoutCompletionOrChain) {
    struct Case {
        std::string name;
        bool scale;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"scale", true, {"info: count down Cancel"}},
        {"move",
         false,
         {"error: TransformInterpolateProcess: the target is gone; the move is cancelled", "info: count down Cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& obj = host.CreateObject("doomed");
        host::Ref<host::Transform> ref(&obj.GetTransform());
        int completed = 0;
        // The two SetInfo signatures differ, the mover taking an extra world flag, so each branch
        // configures its concrete type before both continue through the base pointer.
        std::shared_ptr<Vector3InterpolateProcess> p;
        if (c.scale) {
            auto s = std::make_shared<TransformScaleProcess>();
            s->SetInfo(ref, Vec3(0), Vec3(1), 1.0f, 0.0f, nullptr, [&] { ++completed; });
            p = s;
        } else {
            auto m = std::make_shared<TransformInterpolateProcess>();
            m->SetInfo(ref, Vec3(0), Vec3(1), 1.0f, true, 0.0f, nullptr, [&] { ++completed; });
            p = m;
        }
        auto next = std::make_shared<Marker>();
        // Must follow SetInfo, which empties the chain; attached earlier, the marker would stay at
        // 0 begins whatever the cancel did.
        p->Attach(next);
        manager.LaunchProcess(p);
        Passes(1, 0.25f);
        host.Destroy(obj);
        host::LogCapture log;
        // The first pass cancels and drops the process, and the second must add nothing to the
        // log.
        Passes(2, 0.25f);
        EXPECT_EQ(p->State(), ProcessState::CANCELLED);
        EXPECT_EQ(Texts(log), c.log);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(next->begins, 0);
        EXPECT_TRUE(manager.Processes().empty());
    }
}

TEST_F(Vector3InterpolateProcessTest, TargetGoneInTheFinalTickRetiresTheProcessOnce) {
    auto& obj = host.CreateObject("doomed");
    auto p = std::make_shared<TransformScaleProcess>();
    int completed = 0;
    p->SetInfo(host::Ref<host::Transform>(&obj.GetTransform()), Vec3(0), Vec3(1), 1.0f, 0.0f, nullptr,
               [&] { ++completed; });
    auto next = std::make_shared<Marker>();
    p->Attach(next);
    manager.LaunchProcess(p);
    Passes(1, 0.5f);
    // Half of the duration has run. The next tick makes 1.1 s and starts a normal termination,
    // whose last write then cancels the process; the completion function and the marker must be
    // held back even that late.
    host.Destroy(obj);
    host::LogCapture log;
    Passes(3, 0.6f);  // the first reaches the duration; only the final write finds the target gone
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"info: count down Cancel"}));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(next->begins, 0);
    EXPECT_TRUE(manager.Processes().empty());
}

TEST_F(Vector3InterpolateProcessTest, PooledMoverGoesBackToItsPoolWhenTheLastOwnerLetsGo) {
    Kestrel::Core::Runtime::Pool::MemoryPool<TransformInterpolateProcess> pool(1);
    {
        // Ownership moves from the pool's pointer to a shared one whose deleter hands the object
        // back instead of deleting it. The deleter refers to the pool, so the last owner has to
        // let go while the pool still exists.
        std::shared_ptr<TransformInterpolateProcess> p(pool.Get().release(), [&pool](TransformInterpolateProcess* raw) {
            pool.Free(std::unique_ptr<TransformInterpolateProcess>(raw));
        });
        EXPECT_EQ(pool.Count(), 0u);
        p->SetInfo(Target(), Vec3(0), Vec3(4, 0, 0), 1.0f, true, 0.0f, nullptr, nullptr);
        manager.LaunchProcess(p);
        Passes(2, 0.6f);
        // The manager shares ownership while the move runs and outlives the pool as a fixture
        // member, so it must have dropped the mover by now. The end of this block then releases
        // the last reference and the count returns from 0 to 1.
        EXPECT_TRUE(manager.Processes().empty());
    }
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(target.GetTransform().Position(), Vec3(4, 0, 0));
}
