/*
 * Checks the easing curves as plain functions, then plays tweens and sequences on a host stepped
 * with fixed frame times and compares the targets with values worked out by hand. A tween is made
 * from a target, an end value and a duration, is shaped by chained calls, and moves when RunFrame
 * is called; a sequence takes tweens as its steps. Exact comparisons are used where an end value
 * must be hit, and mostly tolerant ones for values on the way. The tween system is reached
 * statically rather than through the host, and its running counts show that finished work has been
 * let go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "host/Host.h"
#include "host/Log.h"
#include "host/Sequence.h"
#include "host/Tweens.h"

using namespace host;

namespace {

// Gives Fade a colour to work on. The channels start with different values, so a fade that wrote
// to red or blue as well as alpha would be noticed.
class Tinted : public Component {
    HOST_COMPONENT(Tinted)
public:
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
};

void Frames(Host& h, int frames, float dt) {
    for (int i = 0; i < frames; ++i) h.RunFrame(dt);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number up to InOutBounce, so a curve placed after that one would not be
    // covered until this bound is moved.
    for (int32_t e = 0; e <= static_cast<int32_t>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 1.0f), 1.0f);
        EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 1.5f), 1.0f);  // clamped
    }
}

TEST(EaseTest, KnownValuesOfTheClassicCurves) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The Out curves mirror the In curves, f(t) = 1 - in(1 - t). OutQuint at 0.5 is therefore 1 -
    // 0.5^5 = 0.96875, and the InBack and OutBack values add up to 1, as do the two bounce values
    // at 0.5. Default is expected to match OutQuad.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::Default, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},      {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-4f);
    }
}

// The elastic curves run in their closed form right up to the end: no snap to 1 near t = 1 (the
// steepest of them, InElastic, climbs about 7 per unit of t there, so a sweep in steps of 1e-5 moves
// by well under 1e-3 at a time).
TEST(EaseTest, ElasticCurvesReachTheirEndsWithoutAJump) {
    for (Ease e : {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
        float worst = 0, prev = ApplyEase(e, 0.99f);
        for (int i = 1; i <= 1000; ++i) {
            const float v = ApplyEase(e, 0.99f + 0.01f * static_cast<float>(i) / 1000.0f);
            worst = std::max(worst, std::abs(v - prev));
            prev = v;
        }
        // This is the check that finds a snap: a jump to 1 would show as one large step, while the
        // value check below could still pass.
        EXPECT_LT(worst, 1e-3f) << static_cast<int>(e);
        // At about 7 per unit of t, 0.0005 before the end leaves InElastic some 0.0035 short of 1,
        // which the tolerance of 0.005 allows.
        EXPECT_NEAR(ApplyEase(e, 0.9995f), 1.0f, 5e-3f) << static_cast<int>(e);
    }
}

TEST(EaseTest, OutBackOvershootsByAboutTenPercentBeforeSettling) {
    float peak = 0, peakAt = 0;
    // Samples the curve in steps of 0.001 and keeps the highest point, which is fine enough for
    // both tolerances below.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        if (ApplyEase(Ease::OutBack, t) > peak) {
            peak = ApplyEase(Ease::OutBack, t);
            peakAt = t;
        }
    }
    EXPECT_NEAR(peak, 1.0998f, 1e-3f);
    EXPECT_NEAR(peakAt, 0.57f, 0.02f);
}

TEST(TweenTest, MovesOnceAFrameAndLandsExactlyOnTheEnd) {
    Host h;
    auto& o = h.CreateObject("o");
    int completed = 0;
    Tween t = Tweens::LocalMove(o.GetTransform(), {10, 0, -4}, 1.0f).WithEase(Ease::Linear).WhenComplete([&] {
        ++completed;
    });
    h.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 2.5f);
    Frames(h, 2, 0.25f);
    // Three quarters of the second have passed, so the tween must neither have ended nor have
    // called back.
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(completed, 0);
    h.RunFrame(0.25f);
    // Compared without tolerance: the last frame has to leave the end value itself, not one that
    // is off by rounding.
    EXPECT_EQ(o.GetTransform().LocalPosition(), Vec3(10, 0, -4));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsRunning());
    // Further frames show that the callback does not fire again once the tween has ended.
    Frames(h, 3, 0.25f);
    EXPECT_EQ(completed, 1);
}

class TweenMaker : public Behaviour {
    HOST_COMPONENT(TweenMaker)
public:
    void OnUpdate() override {
        // Made inside an update, while the frame is already under way, which is the case the test
        // below needs.
        if (!made) made = Tweens::LocalMoveY(GetTransform(), 1.0f, 0.5f).WithEase(Ease::Linear);
    }
    Tween made;
};

TEST(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
    Host h;
    auto& o = h.CreateObject("o");
    o.Add<TweenMaker>();
    h.RunFrame(0.25f);
    // The frame that made the tween adds nothing to it. The next two, each half of its 0.5 s,
    // bring it to 0.5 and then to exactly 1.
    EXPECT_EQ(o.GetTransform().LocalPosition().y, 0.0f);
    h.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().y, 0.5f);
    h.RunFrame(0.25f);
    EXPECT_EQ(o.GetTransform().LocalPosition().y, 1.0f);
}

TEST(TweenTest, OutBackRotationOvershootsThenEndsOnTheTarget) {
    Host h;
    auto& gate = h.CreateObject("gate");
    Tweens::LocalRotate(gate.GetTransform(), {90, 0, 0}, 0.3f).WithEase(Ease::OutBack);
    float maxAngle = 0;
    for (int i = 0; i < 6; ++i) {
        h.RunFrame(0.05f);
        const Quat q = gate.GetTransform().LocalRotation();
        // The turn angle of a unit quaternion is 2 acos(|w|). The absolute value is needed because
        // q and -q are the same rotation, and the cap at 1 because rounding can push w just above
        // it, where acos gives NaN.
        maxAngle = std::max(maxAngle, glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w)))));
    }
    // Halfway through, OutBack stands at about 1.0877, and 1.0877 of 90 degrees is about 97.9, so
    // some frame must show more than 95.
    EXPECT_GT(maxAngle, 95.0f);
    EXPECT_NEAR(gate.GetTransform().LocalEulerDegrees().x, 90.0f, 1e-3f);
    const Quat expected = FromEulerDegrees({90, 0, 0});
    // A dot product of 1 or -1 means the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(gate.GetTransform().LocalRotation(), expected)), 1.0f, 1e-6f);
}

TEST(TweenTest, RotationTurnsTheShortestWay) {
    Host h;
    auto& o = h.CreateObject("o");
    o.GetTransform().SetLocalEulerDegrees({0, 350, 0});
    // From 350 to 10 degrees is 20 degrees through 0 and 340 the other way, so the halfway point
    // tells the two apart: 0 or 180.
    Tweens::LocalRotate(o.GetTransform(), {0, 10, 0}, 1.0f).WithEase(Ease::Linear);
    h.RunFrame(0.5f);
    EXPECT_NEAR(o.GetTransform().LocalEulerDegrees().y, 0.0f, 1e-3f);  // through 0, not through 180
}

TEST(TweenTest, ScaleOfOneAxisAndFadeLeaveTheRestAlone) {
    Host h;
    auto& o = h.CreateObject("o");
    o.GetTransform().SetLocalScale({1, 2, 3});
    auto& tint = o.Add<Tinted>();
    Tweens::ScaleX(o.GetTransform(), 0.5f, 0.15f);
    Tweens::Fade(tint, 0.0f, 1.0f).WithEase(Ease::Linear);
    // One frame runs past the whole 0.15 s of the scale tween, so its ease does not matter, and
    // covers half of the fade, taking alpha from 1 to 0.5.
    h.RunFrame(0.5f);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(0.5f, 2, 3));
    EXPECT_FLOAT_EQ(tint.color.a, 0.5f);
    EXPECT_EQ(tint.color.r, 0.2f);
    EXPECT_EQ(tint.color.b, 0.6f);
}

TEST(TweenTest, JumpPeaksAtItsHeightAndLandsOnTheEnd) {
    Host h;
    auto& o = h.CreateObject("o");
    Tween t = Tweens::Jump(o.GetTransform(), {4, 0, 0}, 3.0f, 1, 1.0f).WithEase(Ease::Linear);
    bool landed = false;
    t.WhenComplete([&] { landed = true; });
    // Halfway through a single hop the height is at its peak of 3 while x has covered 2 of its 4.
    h.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 3.0f);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 2.0f);
    h.RunFrame(0.5f);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(4, 0, 0));
    EXPECT_TRUE(landed);

    // Two hops: an apex at each quarter mark, the ground at the half.
    auto& p = h.CreateObject("p");
    Tweens::Jump(p.GetTransform(), {0, 2, 0}, 1.0f, 2, 1.0f).WithEase(Ease::Linear);
    h.RunFrame(0.25f);
    // The hop is added to the straight line from start to end. A quarter of the way to y = 2 the
    // line is at 0.5, and the first hop adds its full height of 1; at the half the line is at 1
    // and the hop adds nothing.
    EXPECT_FLOAT_EQ(p.GetTransform().Position().y, 0.5f + 1.0f);
    h.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(p.GetTransform().Position().y, 1.0f);

    // Snapping writes whole numbers only.
    auto& q = h.CreateObject("q");
    Tweens::Jump(q.GetTransform(), {10, 0, 0}, 3.0f, 1, 1.0f, true).WithEase(Ease::Linear);
    // Without snapping, x would be at 3.3 here.
    h.RunFrame(0.33f);
    const Vec3 v = q.GetTransform().Position();
    EXPECT_EQ(v, Vec3(3, 3, 0));
}

TEST(TweenTest, PathPassesThroughEveryPointAndEndsOnTheLast) {
    Host h;
    auto& o = h.CreateObject("o");
    o.GetTransform().SetPosition({0, 0, 0});
    const std::vector<Vec3> points = {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    Tweens::Path(o.GetTransform(), points, 1.0f, 10).WithEase(Ease::Linear);
    // Starts far above any distance on this path, so the first frame's distance replaces it.
    std::vector<float> closest(points.size(), 1e9f);
    float lastX = -1;
    bool forward = true;
    // A thousand frames of a millisecond fill the tween's one second. The straight legs between
    // the points add up to about 4.2 units, so a frame covers roughly 0.004, small enough to pass
    // within 0.01 of each point.
    for (int i = 0; i < 1000; ++i) {
        h.RunFrame(0.001f);
        const Vec3 p = o.GetTransform().Position();
        // The small margin lets rounding move x back a trifle without counting as a turn back.
        forward = forward && p.x >= lastX - 1e-5f;
        lastX = p.x;
        for (size_t k = 0; k < points.size(); ++k) closest[k] = std::min(closest[k], glm::length(p - points[k]));
    }
    for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(closest[k], 0.01f) << k;
    EXPECT_TRUE(forward);
    EXPECT_EQ(o.GetTransform().Position(), points.back());
}

TEST(TweenTest, ADestroyedTargetEndsTheTweenUntouchedAndUncompleted) {
    Host h;
    LogCapture log;
    auto& o = h.CreateObject("o");
    bool completed = false;
    Tween t = Tweens::Move(o.GetTransform(), {5, 5, 5}, 1.0f).WhenComplete([&] { completed = true; });
    h.RunFrame(0.1f);
    h.Destroy(o);
    Frames(h, 20, 0.1f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsRunning());
    // Twenty frames ran after the target was destroyed, yet the warning comes once and not once a
    // frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(Tweens::System().RunningTweenCount(), 0u);

    // Inside a sequence the dead step is skipped and the rest plays on.
    auto& a = h.CreateObject("a");
    auto& b = h.CreateObject("b");
    bool sequenceDone = false;
    Sequence s = Sequence::Create();
    s.Append(Tweens::LocalMove(a.GetTransform(), {1, 0, 0}, 0.5f))
        .Append(Tweens::LocalMove(b.GetTransform(), {2, 0, 0}, 0.5f))
        .WhenComplete([&] { sequenceDone = true; });
    h.Destroy(a);
    // Ten frames of 0.1 s cover both half-second steps, including the one whose target was
    // destroyed before it began.
    Frames(h, 10, 0.1f);
    EXPECT_EQ(b.GetTransform().LocalPosition(), Vec3(2, 0, 0));
    EXPECT_TRUE(sequenceDone);
}

TEST(SequenceTest, AppendedStepsRunOneAfterAnotherFromWhereTheLastLeftOff) {
    Host h;
    auto& o = h.CreateObject("o");
    o.GetTransform().SetLocalScale(Vec3(0));
    std::vector<std::string> order;
    Sequence s = Sequence::Create();
    s.Append(Tweens::Scale(o.GetTransform(), {1, 1, 1}, 0.2f).WhenComplete([&] { order.push_back("scaled"); }))
        .Append(Tweens::Move(o.GetTransform(), {5, 0, 0}, 0.5f).WithEase(Ease::Linear))
        .AppendPause(0.3f)
        .Append(Sequence::Create())  // an empty one at the end, as flights do
        .WhenComplete([&] { order.push_back("done"); });
    // The steps add up to 0.2 + 0.5 + 0.3 s, and the empty sequence adds nothing.
    EXPECT_FLOAT_EQ(s.TotalDuration(), 1.0f);
    Frames(h, 2, 0.1f);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1));
    // The second frame ends the scale step exactly at 0.2 s, so no time is left over for the move.
    EXPECT_EQ(o.GetTransform().Position().x, 0.0f);
    EXPECT_EQ(order, std::vector<std::string>{"scaled"});
    h.RunFrame(0.1f);
    // A frame of 0.1 s is a fifth of the 0.5 s move, so x is a fifth of the way to 5.
    EXPECT_NEAR(o.GetTransform().Position().x, 1.0f, 1e-5f);
    Frames(h, 4, 0.1f);
    EXPECT_EQ(o.GetTransform().Position().x, 5.0f);
    Frames(h, 2, 0.1f);
    EXPECT_EQ(order.size(), 1u);  // still in the pause
    // The tenth frame reaches 1.0 s, where the pause ends and the sequence completes.
    h.RunFrame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"scaled", "done"}));
    EXPECT_FALSE(s.IsRunning());
    EXPECT_EQ(Tweens::System().RunningSequenceCount(), 0u);
    EXPECT_EQ(Tweens::System().RunningTweenCount(), 0u);
}

TEST(SequenceTest, ALongFrameCarriesEachStepToItsEndInOrder) {
    Host h;
    auto& o = h.CreateObject("o");
    Sequence s = Sequence::Create();
    s.Append(Tweens::LocalMove(o.GetTransform(), {1, 0, 0}, 0.2f))
        .Append(Tweens::LocalMove(o.GetTransform(), {1, 2, 0}, 0.2f).WithEase(Ease::Linear))
        .Join(Tweens::ScaleX(o.GetTransform(), 3.0f, 0.2f).WithEase(Ease::Linear));
    // The frame ends the first step at 0.2 s and carries the remaining 0.1 s into the second, half
    // of its length: y is 1 of 2 and the joined scale is halfway from 1 to 3.
    h.RunFrame(0.3f);
    // The second step must take its start after the first has ended. Had it started from the x of
    // 0 at build time, it would be only halfway to 1 here.
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 2.0f);
}

TEST(TweenTest, CancelStopsWhereItIsOrCompletesOnRequest) {
    Host h;
    auto& o = h.CreateObject("o");
    int completions = 0;
    Tween a = Tweens::LocalMoveAxis(o.GetTransform(), 0, 10.0f, 1.0f).WithEase(Ease::Linear);
    a.WhenComplete([&] { ++completions; });
    h.RunFrame(0.5f);
    a.Cancel();
    h.RunFrame(0.5f);
    // A plain Cancel leaves x at the 5 reached halfway, and the next frame no longer moves it.
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 5.0f);
    Tween b = Tweens::LocalMoveAxis(o.GetTransform(), 2, 7.0f, 1.0f).WhenComplete([&] { ++completions; });
    // With true the end value is written and the callback runs within this call, without another
    // frame. The one completion counted below is this tween's, since the cancelled one did not
    // report any.
    b.Cancel(true);
    EXPECT_EQ(o.GetTransform().LocalPosition().z, 7.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(b.IsRunning());
}

TEST(TweenTest, DelayAndUnscaledTime) {
    Host h;
    auto& o = h.CreateObject("o");
    // With game time standing still, only tweens on unscaled time can move, so x goes halfway in
    // 0.25 s while y stays at 0.
    h.SetTimeScale(0.0f);
    Tweens::LocalMoveAxis(o.GetTransform(), 0, 1.0f, 0.5f).WithEase(Ease::Linear).UseUnscaledTime();
    Tweens::LocalMoveAxis(o.GetTransform(), 1, 1.0f, 0.5f);
    bool fired = false;
    Tweens::Delay(0.2f).UseUnscaledTime().WhenComplete([&] { fired = true; });
    h.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 0.5f);
    EXPECT_EQ(o.GetTransform().LocalPosition().y, 0.0f);
    EXPECT_TRUE(fired);

    h.SetTimeScale(1.0f);
    auto& p = h.CreateObject("p");
    Tweens::LocalMoveAxis(p.GetTransform(), 0, 1.0f, 0.5f).WithEase(Ease::Linear).WithDelay(0.5f);
    h.RunFrame(0.25f);
    p.GetTransform().SetLocalPosition({0.5f, 0, 0});  // moved while waiting: the tween starts from here
    h.RunFrame(0.25f);
    // The delay has just run out after two frames, and the tween has not moved yet.
    EXPECT_FLOAT_EQ(p.GetTransform().LocalPosition().x, 0.5f);
    h.RunFrame(0.25f);
    // Halfway from the start read after the delay, 0.5, to 1 is 0.75; a start taken when the tween
    // was made would give 0.5.
    EXPECT_FLOAT_EQ(p.GetTransform().LocalPosition().x, 0.75f);
}

TEST(TweenTest, ReservedCapacityIsReusedWithoutGrowing) {
    Host h;
    auto& o = h.CreateObject("o");
    Tweens::SetCapacity(500, 500);
    // Read after the reservation, as the baseline that three rounds of filling must not raise.
    const size_t tweens = Tweens::System().TweenCapacity(), sequences = Tweens::System().SequenceCapacity();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 250; ++i) {
            Sequence s = Sequence::Create();
            s.Append(Tweens::LocalMoveAxis(o.GetTransform(), 0, 1.0f, 0.1f)).Append(Tweens::Delay(0.1f));
        }
        // 250 sequences of two steps make 500 tweens. The second steps count as running too,
        // although their turn has not come.
        EXPECT_EQ(Tweens::System().RunningTweenCount(), 500u);
        // Each sequence lasts 0.2 s, so three frames of 0.1 s end them with one to spare.
        Frames(h, 3, 0.1f);
        EXPECT_EQ(Tweens::System().RunningTweenCount(), 0u);
    }
    EXPECT_EQ(Tweens::System().TweenCapacity(), tweens);
    EXPECT_EQ(Tweens::System().SequenceCapacity(), sequences);
}

}  // namespace

TEST(TweenTest, AThrowingCallbackIsLoggedWithTheTargetsNameAndPlayGoesOn) {
    Host h;
    LogCapture log;
    auto& gate = h.CreateObject("gate");
    auto& flag = h.CreateObject("flag");
    bool later = false;
    Tweens::Move(gate.GetTransform(), {1, 0, 0}, 0.1f).WhenComplete([] { throw std::runtime_error("boom"); });
    // Ends at the same time as the tween whose callback throws, so its own callback shows whether
    // the system went on after the exception.
    Tweens::Move(flag.GetTransform(), {2, 0, 0}, 0.1f).WhenComplete([&] { later = true; });
    // The sequence is given no target of its own; the log is expected to name the target of its
    // step, \"flag\".
    Sequence::Create().Append(Tweens::Move(flag.GetTransform(), {3, 0, 0}, 0.1f)).WhenComplete([] {
        throw std::runtime_error("bang");
    });
    Frames(h, 3, 0.1f);
    EXPECT_TRUE(later);
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_NE(log.Lines()[0].text.find("on \"gate\": boom"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find("on \"flag\": bang"), std::string::npos) << log.Lines()[1].text;

    // A target destroyed under its tween is named in the warning.
    auto& leaf = h.CreateObject("leaf");
    // Lasts 1 s, so it is still under way when its target is destroyed after one frame.
    Tweens::Move(leaf.GetTransform(), {1, 0, 0}, 1.0f);
    h.RunFrame(0.1f);
    h.Destroy(leaf);
    Frames(h, 2, 0.1f);
    ASSERT_FALSE(log.Lines().empty());
    // The last line is looked at because the two errors from above are still in the capture.
    EXPECT_EQ(log.Lines().back().text, "A tween's target \"leaf\" was destroyed; the tween ends without touching it");
    EXPECT_EQ(Tweens::System().RunningTweenCount(), 0u);
}
