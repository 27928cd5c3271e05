/*
 * Checks the coin bursts from spawning to landing, along with the icon pool they share and the
 * counter they feed. Spawn takes icons from the pool, shows them in one of two modes and plays a
 * list of scenario steps on each; a landed icon is hidden and goes back to the idle queue for the
 * next burst. Tests advance time by hand with fixed frame lengths, so expected values can be
 * worked out frame by frame. Callbacks and events are counted to pin down when they fire and which
 * survive a burst. The last test drives the counter alone, without an attractor.
 */
#include "ui/ParticleAttractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Canvas.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/UIRect.h"
#include "ui/CurrencyManager.h"
#include "ui/ParticleAttractorPool.h"
#include "host/TextLabel.h"

using host::Vec3;
using Mode = ParticleAttractor::ParticleSpawnMode;
using Kind = ParticleAttractor::ParticleScenarioType;

namespace {

// Linear easing keeps progress proportional to time, so the timings in the tests can be worked out
// by hand.
ScenarioAction Step(Kind kind, float duration, Vec3 v = Vec3(0.0f)) {
    ScenarioAction s;
    s.ActionID = static_cast<int32_t>(kind);
    s.TweenEase = host::Ease::Linear;
    s.DurationFloatParam = duration;
    s.VectorParam_1 = v;
    return s;
}

// One panel with a source at (100, 100) and a destination at (900, 500). The three counters are
// raised by the callbacks that Count installs, and they add up over all bursts of a test.
struct ParticleAttractorTest : ::testing::Test {
    host::Host host;
    host::LogCapture log;
    host::Transform* panel = nullptr;
    host::Transform* source = nullptr;
    host::Transform* destination = nullptr;
    int before = 0, after = 0, done = 0;

    void SetUp() override {
        // A fixed seed makes any random choice during a burst the same on each run.
        host::Random::InitState(7);
        host::Canvas& canvas = host::Canvas::Create(host, "Canvas");
        canvas.SetPixelSize({1000, 600});
        canvas.Refresh();
        panel = &host.CreateObject("Panel", &canvas.GetTransform()).GetTransform();
        panel->Owner().Add<host::UIRect>();
        source = &host.CreateObject("Source", panel).GetTransform();
        source->SetPosition({100, 100, 0});
        destination = &host.CreateObject("Destination", panel).GetTransform();
        destination->SetPosition({900, 500, 0});
    }

    // Built in a batch, as a scene is: the attractor wakes with its designer values set.
    ParticleAttractor& Make(Mode mode, int32_t amount, std::vector<ScenarioAction> steps = {}) {
        host.BeginBatch();
        host::SceneObject& o = host.CreateObject("Attractor", panel);
        o.Add<host::UIRect>();
        auto& a = o.Add<ParticleAttractor>();
        a.SpawnMode = mode;
        a.SpawnAmount = amount;
        a.SpawnImage = "coin";
        a.ScenarioList = std::move(steps);
        a.SourceTransform = source;
        a.DestinationTransform = destination;
        host.EndBatch();
        return a;
    }
    // Has to be called again before a burst whose after-play and particle-done calls matter,
    // because those two are dropped once used.
    void Count(ParticleAttractor& a) {
        a.SetOnBeforePlayEvent([this] { ++before; })
            .SetOnAfterPlayEvent([this] { ++after; })
            .SetOnParticleDoneEvent([this] { ++done; });
    }
    ParticleAttractorPool& Pool() { return *ParticleAttractorPool::Instance(); }
    // Counts active children of the pool, not queue entries: an icon can be taken for a burst and
    // still be hidden.
    int VisibleIcons() {
        int n = 0;
        for (host::Transform* c : Pool().GetTransform().Children()) n += c->Owner().ActiveSelf();
        return n;
    }
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) host.RunFrame(dt);
    }
};

TEST_F(ParticleAttractorTest, SeveralFramesBurstShowsOneIconAFrameAndReportsOneFrameAfterTheLast) {
    // A step of 5 s keeps the icons in flight for the whole test, so none lands and returns to the
    // pool during the count.
    auto& a = Make(Mode::SeveralFrames, 5, {Step(Kind::DoScale, 5.0f, Vec3(1))});
    Frames(1);
    Count(a);
    a.Spawn();
    EXPECT_EQ(before, 1);
    EXPECT_TRUE(a.IsActiveProcess);
    // The first sample is taken before any frame runs: Spawn shows one icon at once, four frames
    // add the others, and the fifth frame only reports the end.
    std::vector<int> visible{VisibleIcons()};
    std::vector<int> afterCalls{after};
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        visible.push_back(VisibleIcons());
        afterCalls.push_back(after);
    }
    EXPECT_EQ(visible, (std::vector<int>{1, 2, 3, 4, 5, 5}));
    EXPECT_EQ(afterCalls, (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(a.IsActiveProcess);
    EXPECT_EQ(Pool().GetActiveObjCount(), 5u);
    EXPECT_EQ(Pool().GetTransform().Child(0)->Owner().Name(), "ParticlePart_0");

    // No icons at all: both ends of the burst are still reported.
    a.SpawnAmount = 0;
    // The first burst used up the after-play callback, so it is set again to be counted here.
    Count(a);
    a.Spawn();
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
}

TEST_F(ParticleAttractorTest, OneFrameBurstUsesThePrewarmedIconsAndShowsThemTogetherAFrameLater) {
    auto& a = Make(Mode::OneFrame, 3, {Step(Kind::DoScale, 5.0f, Vec3(1))});
    std::vector<size_t> idle;
    // In this mode the attractor fills the pool ahead of the first burst, one icon per frame, and
    // stops at SpawnAmount.
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        idle.push_back(Pool().GetPooledObjCount());
    }
    EXPECT_EQ(idle, (std::vector<size_t>{1, 2, 3, 3, 3}));  // one new icon a frame, up to the burst size
    EXPECT_EQ(Pool().GetTransform().ChildCount(), 3u);

    Count(a);
    a.Spawn();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(Pool().GetActiveObjCount(), 3u);
    // All three icons have left the idle queue but stay hidden until the next frame, when they
    // appear together.
    EXPECT_EQ(VisibleIcons(), 0);
    Frames(1);
    EXPECT_EQ(VisibleIcons(), 3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Pool().GetTransform().ChildCount(), 3u);  // nothing new was made
    // Each icon starts in the square of SpawnRange around the source (0 here: on it).
    EXPECT_EQ(Pool().GetTransform().Child(2)->Position(), source->Position());
}

TEST_F(ParticleAttractorTest, CallbacksBeforePlayStayAfterPlayAndParticleDoneAreClearedOnUse) {
    auto& a = Make(Mode::SeveralFrames, 2, {Step(Kind::DoScale, 0.1f, Vec3(1))});
    int beforeEvent = 0, afterEvent = 0, doneEvent = 0;
    a.OnBeforePlay.Subscribe([&] { ++beforeEvent; });
    a.OnAfterPlay.Subscribe([&] { ++afterEvent; });
    a.OnParticleDone.Subscribe([&] { ++doneEvent; });
    Frames(1);
    Count(a);
    a.Spawn();
    // Ten frames make 0.5 s, ample for two icons started a frame apart with a 0.1 s step each.
    Frames(10);
    EXPECT_EQ(Pool().GetActiveObjCount(), 0u);  // both icons landed and were retired
    EXPECT_EQ(Pool().GetPooledObjCount(), 2u);
    // Two icons landed, yet done is 1: the particle-done callback is cleared at the first landing,
    // so the second finds nothing to call.
    EXPECT_EQ((std::vector<int>{before, after, done}), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ((std::vector<int>{beforeEvent, afterEvent, doneEvent}), (std::vector<int>{1, 1, 1}));

    a.Spawn();  // nothing set again: only the before-play pair is still there
    Frames(10);
    EXPECT_EQ((std::vector<int>{before, after, done}), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ((std::vector<int>{beforeEvent, afterEvent, doneEvent}), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(Pool().GetTransform().ChildCount(), 2u);  // the landed icons were used again
}

// Nominal timeline: scale from 0 to 0.2 s, move to 0.7 s, fade to 0.8 s. The unknown step adds
// nothing; if its 10 s counted, the icon would still be in flight at the last check.
TEST_F(ParticleAttractorTest, AFlightPlaysItsStepsInOrderSkipsUnknownOnesAndGoesWhereTheDestinationWas) {
    ScenarioAction unknown;
    unknown.ActionID = 9;
    unknown.DurationFloatParam = 10.0f;
    auto& a = Make(Mode::SeveralFrames, 1,
                   {Step(Kind::DoScale, 0.2f, Vec3(2)), unknown, Step(Kind::DoMove, 0.5f),
                    Step(Kind::DoFade, 0.1f)});  // fade to alpha 0
    Frames(1);
    Count(a);
    a.Spawn();
    host::Transform& icon = *Pool().GetTransform().Child(0);
    // Saved before the destination moves, because the icon must land where the destination stood
    // at Spawn.
    const Vec3 target = destination->Position();
    destination->SetPosition({0, 0, 0});  // moved after the flight was built: the icon does not follow

    Frames(2);  // 0.1 s: growing, not moving yet
    EXPECT_GT(icon.LocalScale().x, 1.0f);
    EXPECT_LT(icon.LocalScale().x, 2.0f);
    EXPECT_EQ(icon.Position(), source->Position());
    Frames(5);  // 0.35 s: full size, on its way
    EXPECT_EQ(icon.LocalScale(), Vec3(2));
    // The move has run for about 0.15 of its 0.5 s, so the icon is near x = 340 on its way from
    // 100 to 900.
    EXPECT_GT(icon.Position().x, 100.0f);
    EXPECT_LT(icon.Position().x, 900.0f);
    Frames(6);  // 0.65 s: not there yet
    // About 90% of the move is done here, and the fade has not begun.
    EXPECT_TRUE(icon.Owner().ActiveSelf());
    Frames(4);  // 0.85 s: landed, faded and retired
    EXPECT_EQ(icon.Position(), target);
    EXPECT_EQ(icon.Owner().Get<host::Image>()->color.a, 0.0f);
    EXPECT_FALSE(icon.Owner().ActiveSelf());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Pool().GetPooledObjCount(), 1u);

    // The next burst shows the icon at the attractor's alpha again.
    a.Spawn();
    EXPECT_EQ(icon.Owner().Get<host::Image>()->color, host::Color(1, 1, 1, 1));
    EXPECT_EQ(icon.Owner().Get<host::Image>()->sprite, "coin");
}

TEST_F(ParticleAttractorTest, OneArmingAllowsOneSafeSpawn) {
    auto& a = Make(Mode::SeveralFrames, 1, {Step(Kind::DoScale, 1.0f, Vec3(1))});
    host::Transform& elsewhere = host.CreateObject("Elsewhere", panel).GetTransform();
    elsewhere.SetPosition({300, 200, 0});
    Frames(1);
    Count(a);
    // Without arming, the call does nothing at all: even the before-play callback stays silent.
    a.InvokeSafeSpawn();
    EXPECT_EQ(before, 0);  // not armed

    a.SetAttractorSetupState(true).InvokeSafeSpawn(&elsewhere);
    // The first safe spawn spent the arming, so this one is ignored and before stays at 1.
    a.InvokeSafeSpawn();
    EXPECT_EQ(before, 1);
    EXPECT_FALSE(a.IsSetupAttractor);
    // The source passed to the call replaces the attractor's own and stays set afterwards.
    EXPECT_EQ(a.SourceTransform, &elsewhere);
    EXPECT_EQ(Pool().GetTransform().Child(0)->Position(), elsewhere.Position());
}

TEST_F(ParticleAttractorTest, AllAttractorsShareOnePoolThatNamesIconsByTheQueuedCount) {
    // Whichever attractor comes second must find the first one's pool instead of making another.
    auto& a = Make(Mode::SeveralFrames, 1);
    auto& b = Make(Mode::SeveralFrames, 1);
    (void)a;
    (void)b;
    ASSERT_TRUE(ParticleAttractorPool::Instance());
    EXPECT_EQ(Pool().Owner().Name(), "UIParticleAttractor_Pool");
    EXPECT_EQ(Pool().GetTransform().Parent(), panel);
    EXPECT_EQ(host.FindObjectsOfType<ParticleAttractorPool>().size(), 1u);

    ParticleAttractorPool& pool = Pool();
    EXPECT_EQ(pool.CreateObj().Name(), "ParticlePart_0");
    std::vector<host::SceneObject*> made;
    // Creating an icon does not queue it. The name uses the number of queued icons, so it moves on
    // only after the next two loops: 3 idle and 2 active give ParticlePart_5.
    for (int i = 0; i < 5; ++i) made.push_back(&pool.CreateObj());
    for (int i = 0; i < 3; ++i) pool.AddObjToPooledQueue(made[i]);
    for (int i = 3; i < 5; ++i) pool.AddObjToActiveQueue(made[i]);
    host::SceneObject& next = pool.CreateObj();
    EXPECT_EQ(next.Name(), "ParticlePart_5");
    EXPECT_FALSE(next.ActiveSelf());

    // Taking an idle icon takes the oldest and scales it to nothing; a destroyed one is passed over.
    host.Destroy(*made[0]);
    host::SceneObject& taken = pool.CreateOrGetPooledObj();
    // made[0] was the oldest idle icon but is destroyed, so the next in line is returned.
    EXPECT_EQ(&taken, made[1]);
    EXPECT_EQ(taken.GetTransform().LocalScale(), Vec3(0));
    // GetActiveObj removes what it returns, oldest first, and gives null once the queue is empty.
    // The icon just taken is not among them: taking one does not queue it as active.
    EXPECT_EQ(pool.GetActiveObj(), made[3]);
    EXPECT_EQ(pool.GetActiveObj(), made[4]);
    EXPECT_EQ(pool.GetActiveObj(), nullptr);
}

TEST(CurrencyManager, CountsUpInStepsOfTenUntilAtOrAboveTheFinalAmount) {
    host::Host host;
    host::Canvas& canvas = host::Canvas::Create(host, "Canvas");
    host::SceneObject& o = host.CreateObject("Coins", &canvas.GetTransform());
    auto& label = o.Add<host::TextLabel>();
    auto& counter = o.Add<CurrencyManager>();
    counter.TextAmount = &label;
    counter.BaseAmount = 100;
    counter.FinalAmount = 135;
    host.RunFrame(0.03f);
    EXPECT_EQ(label.text, "100");

    counter.OnFirstCoinCounted();
    // The first step of ten is made inside the call, before any frame runs.
    std::vector<std::string> shown{label.text};
    for (int i = 0; i < 8; ++i) {
        host.RunFrame(0.03f);  // a 0.05 s wait ends every second frame
        shown.push_back(label.text);
    }
    // Two frames of 0.03 s pass the 0.05 s wait, so each value shows twice. 130 is still below
    // 135, so one more step is made, and the count rests at 140.
    EXPECT_EQ(shown, (std::vector<std::string>{"110", "110", "120", "120", "130", "130", "140", "140", "140"}));
    EXPECT_EQ(counter.BaseAmount, 140);

    // Coins landing after the panel closed: the count ends at once, no routine is asked of a hidden object.
    host::LogCapture log;
    counter.FinalAmount = 165;
    o.SetActive(false);
    counter.OnFirstCoinCounted();
    // From 140 the remaining steps are 150, 160 and 170, the first value not below 165, all within
    // the one call.
    EXPECT_EQ(counter.BaseAmount, 170);
    EXPECT_EQ(label.text, "170");
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 0u);
}

}  // namespace
