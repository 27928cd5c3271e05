/*
 * Checks when a Host wakes, starts, updates and destroys what lives in it, and in which order.
 * Probe and its subclasses append "<tag>.<event>" to the vector behind g_trace, and the
 * LifecycleTest tests compare that trace with the sequence they expect after a scene load, a frame
 * or a switch. Many of them clear the trace after setup, because adding a behaviour to a live
 * object outside a batch wakes it at once. The later groups cover faults thrown by handlers, world
 * poses, destroys asked for from inside OnDestroyed, the current host among several, and templates
 * owned by a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Log.h"

using namespace host;

namespace {
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

// The tag is read at each call, not when the probe is added, so whatever is recorded before a test
// assigns it carries the default "p".
class Probe : public Behaviour {
    HOST_COMPONENT(Probe)
public:
    std::string tag = "p";
    void OnWake() override { Trace(tag + ".wake"); }
    void OnActivate() override { Trace(tag + ".activate"); }
    void OnStart() override { Trace(tag + ".start"); }
    void OnPhysicsStep() override { Trace(tag + ".step"); }
    void OnUpdate() override { Trace(tag + ".update"); }
    void OnLateUpdate() override { Trace(tag + ".late"); }
    void OnDeactivate() override { Trace(tag + ".deactivate"); }
    void OnDestroyed() override { Trace(tag + ".destroyed"); }
};

// Early at -10 and Late at 10 bracket Probe, which keeps the default order of its base class.
class Early : public Probe {
    HOST_COMPONENT(Early)
public:
    int ExecutionOrder() const override { return -10; }
};

class Late : public Probe {
    HOST_COMPONENT(Late)
public:
    int ExecutionOrder() const override { return 10; }
};

// Creates a probe on a new object when it first updates.
class Spawner : public Behaviour {
    HOST_COMPONENT(Spawner)
public:
    bool spawned = false;
    void OnUpdate() override {
        Trace("spawner.update");
        if (spawned) return;
        spawned = true;
        Host& h = Owner().GetHost();
        h.BeginBatch();  // so the probe is named before it wakes
        h.CreateObject("child").Add<Probe>().tag = "new";
        // The wake held back by the batch comes once it ends, by which time the tag is "new".
        h.EndBatch();
    }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> trace;
    // Declared after trace, so it is destroyed first. TearDown has cleared g_trace by then, and
    // any handler run by the host's end records nothing.
    Host host;
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
};
}  // namespace

TEST_F(LifecycleTest, SceneLoadWakesEveryObjectAfterTheWholeSceneExists) {
    host.LoadScene("s", [](Host& h) {
        h.CreateObject("a").Add<Probe>().tag = "a";
        h.CreateObject("b").Add<Probe>().tag = "b";
    });
    // The tags read a and b instead of p, which shows that no probe woke inside the callback: each
    // tag is set only after Add returns.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.wake", "a.activate", "b.wake", "b.activate"}));
    trace.clear();
    // The frame is exactly as long as the physics step, so one step falls into it.
    host.SetFixedDeltaTime(0.02f);
    host.RunFrame(0.02f);
    // Each phase runs through both objects before the next phase begins, and the starts come ahead
    // of the physics step.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "b.start", "a.step", "b.step", "a.update", "b.update",
                                               "a.late", "b.late"}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsLowerFirstThenCreationOrder) {
    host.CreateObject("a").Add<Probe>().tag = "a";
    host.CreateObject("e").Add<Early>().tag = "e";
    trace.clear();
    // A frame of 0.001 is shorter than the physics step, so no ".step" entry appears in the trace.
    host.RunFrame(0.001f);
    EXPECT_EQ(trace, (std::vector<std::string>{"e.start", "a.start", "e.update", "a.update", "e.late", "a.late"}));
}

// Waking (at the end of a scene load, or when a subtree is first switched on) and starting follow the
// execution order too, ties in creation order.
TEST_F(LifecycleTest, WakeAndStartFollowExecutionOrderThenCreation) {
    host.LoadScene("s", [](Host& h) {
        h.CreateObject("l").Add<Late>().tag = "l";
        h.CreateObject("a").Add<Probe>().tag = "a";
        h.CreateObject("e").Add<Early>().tag = "e";
        h.CreateObject("b").Add<Probe>().tag = "b";
    });
    // Creation order was l, a, e, b. Sorting by execution order gives e (-10), then a and b in the
    // order they were made, then l (10). Each probe's wake is followed directly by its own
    // activate.
    EXPECT_EQ(trace, (std::vector<std::string>{"e.wake", "e.activate", "a.wake", "a.activate", "b.wake", "b.activate",
                                               "l.wake", "l.activate"}));
    trace.clear();
    host.RunFrame(0.001f);
    // Only the four starts matter here; the updates and late updates of the same frame follow them
    // in the trace.
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 4),
              (std::vector<std::string>{"e.start", "a.start", "b.start", "l.start"}));

    host.BeginBatch();
    auto& root = host.CreateObject("root");
    // Switched off before anything hangs under it, so the whole subtree is still unwoken when the
    // root is switched on below.
    root.SetActive(false);
    auto& mid = host.CreateObject("mid", &root.GetTransform());
    mid.Add<Late>().tag = "ml";
    mid.Add<Probe>().tag = "mp";
    host.CreateObject("leaf", &mid.GetTransform()).Add<Early>().tag = "le";
    host.EndBatch();
    trace.clear();
    root.SetActive(true);
    // The order is sorted over the whole subtree, not per object: the leaf's Early goes before its
    // parent's probes, and on mid itself the Probe goes before the Late that was added first.
    EXPECT_EQ(trace, (std::vector<std::string>{"le.wake", "le.activate", "mp.wake", "mp.activate", "ml.wake",
                                               "ml.activate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameAndSkipsThisFramesPhases) {
    host.CreateObject("s").Add<Spawner>();
    host.RunFrame(0.001f);
    // The child wakes within the frame that made it but gets no start, update or late update
    // there.
    EXPECT_EQ(trace, (std::vector<std::string>{"spawner.update", "new.wake", "new.activate"}));
    trace.clear();
    host.RunFrame(0.001f);
    // The start comes before any update. Then the spawner, created first, updates ahead of the
    // child, and its spawned flag keeps it from making a second one.
    EXPECT_EQ(trace, (std::vector<std::string>{"new.start", "spawner.update", "new.update", "new.late"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndTogglesActivation) {
    host.BeginBatch();
    auto& o = host.CreateObject("o");
    o.Add<Probe>().tag = "o";
    o.SetActive(false);
    host.EndBatch();
    // The object was already off when the batch ended, so its probe has not woken.
    EXPECT_TRUE(trace.empty());
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    // Waking happens once, on the first activation; the second one brings only an activate.
    EXPECT_EQ(trace, (std::vector<std::string>{"o.wake", "o.activate", "o.deactivate", "o.activate"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndDisabledBehaviourGetsNoUpdate) {
    auto& parent = host.CreateObject("parent");
    auto& child = host.CreateObject("child", &parent.GetTransform());
    auto& p = child.Add<Probe>();
    p.tag = "c";
    trace.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // ActiveSelf is the object's own switch and stays on; only ActiveInHierarchy takes the parent
    // into account.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(trace, (std::vector<std::string>{"c.deactivate"}));
    parent.SetActive(true);
    // The parent is on again, so the probe's own switch is the only thing holding it back. The
    // empty trace covers OnStart too, since the probe has not been through a frame yet.
    p.SetEnabled(false);
    trace.clear();
    host.RunFrame(0.001f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(LifecycleTest, DestroyNowDeactivatesAtOnceAndFreesAtTheEndOfTheFrame) {
    auto& o = host.CreateObject("o");
    o.Add<Probe>().tag = "o";
    Ref<SceneObject> ref = &o;
    trace.clear();
    host.Destroy(o);
    EXPECT_EQ(trace, (std::vector<std::string>{"o.deactivate", "o.destroyed"}));
    // The reference and the lookup by name lose the object as soon as Destroy returns, before any
    // frame has run.
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(host.FindObject("o"), nullptr);
    host.RunFrame(0.001f);
    EXPECT_EQ(host.LiveObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameKeepsTheObjectThroughTheFrame) {
    auto& o = host.CreateObject("o");
    o.Add<Probe>().tag = "o";
    // Gets the start out of the way, so that the trace below holds only a running frame and the
    // end.
    host.RunFrame(0.001f);
    trace.clear();
    Ref<SceneObject> ref = &o;
    host.DestroyAtEndOfFrame(o);
    // The request alone leaves the reference live; it dies during the next frame, after the late
    // update.
    EXPECT_TRUE(ref);
    host.RunFrame(0.001f);
    EXPECT_EQ(trace, (std::vector<std::string>{"o.update", "o.late", "o.deactivate", "o.destroyed"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SceneLoadDestroysAllButSurvivors) {
    host.LoadScene("one", [](Host& h) {
        h.CreateObject("stays");
        h.CreateObject("goes");
    });
    host.KeepAcrossSceneLoads(*host.FindObject("stays"));
    host.LoadScene("two", [](Host& h) { h.CreateObject("fresh"); });
    EXPECT_NE(host.FindObject("stays"), nullptr);
    EXPECT_EQ(host.FindObject("goes"), nullptr);
    EXPECT_NE(host.FindObject("fresh"), nullptr);
}

namespace {
// Counts before it throws, so updates shows that the handler is still called in every frame after
// a fault.
class Thrower : public Behaviour {
    HOST_COMPONENT(Thrower)
public:
    Ref<SceneObject> target;
    int updates = 0;
    void OnUpdate() override {
        ++updates;
        target->SetName("never");  // target is dead: throws
    }
};
}  // namespace

TEST_F(LifecycleTest, DeadReferenceInAHandlerIsLoggedWithTheObjectNameAndTheFrameGoesOn) {
    LogCapture log;
    auto& victim = host.CreateObject("victim");
    auto& o = host.CreateObject("shooter");
    auto& t = o.Add<Thrower>();
    t.target = &victim;
    // Sits on the same object behind the Thrower, to show that an exception ends only the handler
    // that threw it.
    o.Add<Probe>().tag = "after";
    host.Destroy(victim);
    for (int i = 0; i < 3; ++i) host.RunFrame(0.001f);
    EXPECT_EQ(t.updates, 3);
    // Once, not once a frame; every fault still counts.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(host.Faults(), 3u);
    EXPECT_NE(log.Lines()[0].text.find("\"shooter\""), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("destroyed host::SceneObject"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(std::find(trace.begin(), trace.end(), "after.update"), trace.end());

    // Another object meeting the same dead reference is reported in its own line.
    auto& second = host.CreateObject("second shooter").Add<Thrower>();
    second.target = t.target;
    host.RunFrame(0.001f);
    host.RunFrame(0.001f);
    // Four more faults happened in these two frames, two from each thrower, but only the second
    // shooter's first one adds a line.
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_NE(log.Lines()[1].text.find("\"second shooter\""), std::string::npos) << log.Lines()[1].text;
}

TEST_F(LifecycleTest, AFaultInTheRenderCallbackOrASystemIsLoggedAndTheNextFrameRuns) {
    LogCapture log;
    auto& o = host.CreateObject("o");
    o.Add<Probe>().tag = "p";
    int renders = 0;
    // The callback refers to a local that ends with the test body, while the host lives on in the
    // fixture; no frame may run after that point.
    host.SetRenderCallback([&] {
        if (++renders == 1) throw std::runtime_error("no GL context");
    });
    host.RunFrame(0.01f);
    // The exception must not leave the host marked as inside a frame.
    EXPECT_FALSE(host.InFrame());
    trace.clear();
    host.RunFrame(0.01f);
    EXPECT_EQ(renders, 2);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "p.update"), trace.end()) << "the frame after the fault ran";
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Exception in the render callback: no GL context");
    EXPECT_EQ(host.Faults(), 1u);
}

TEST(TransformTest, WorldPoseFollowsTheParentChain) {
    Host host;
    auto& a = host.CreateObject("a");
    auto& b = host.CreateObject("b", &a.GetTransform());
    a.GetTransform().SetPosition({1, 2, 3});
    a.GetTransform().SetEulerDegrees({0, 90, 0});
    b.GetTransform().SetLocalPosition({0, 0, 1});
    const Vec3 p = b.GetTransform().Position();
    // Turning 90 degrees about y takes the child's local (0, 0, 1) to (1, 0, 0); adding the
    // parent's (1, 2, 3) gives (2, 2, 3).
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    // The true asks for the world pose to be kept, so position and yaw must read the same without
    // the parent.
    b.GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(b.GetTransform().Position().x, 2.0f, 1e-5f);
    const Vec3 e = b.GetTransform().EulerDegrees();
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
}

TEST(TransformTest, EulerRoundTrip) {
    for (Vec3 d : {Vec3(10, 20, 30), Vec3(350, 45, 0), Vec3(0, 270, 80), Vec3(89, 10, 0)}) {
        const Vec3 back = ToEulerDegrees(FromEulerDegrees(d));
        const Quat a = FromEulerDegrees(d), b = FromEulerDegrees(back);
        // Compares rotations rather than angles, since different angles can mean the same turn
        // (350 and -10). The absolute value is needed because a quaternion and its negative are
        // the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << d.x << "," << d.y << "," << d.z;
    }
}

namespace {
// Destroys a victim (its own object when none is set) from its OnDestroyed, the way game code cleans
// up what an object leaves behind.
class Vengeful : public Behaviour {
    HOST_COMPONENT(Vengeful)
public:
    Ref<SceneObject> victim;
    bool atEndOfFrame = false;
    int destroyed = 0;
    void OnDestroyed() override {
        ++destroyed;
        // A victim that reads as null, whether unset or already dead, falls back to the own
        // object, whose destroy is then under way.
        SceneObject* target = victim ? victim.Get() : &Owner();
        if (!target) return;
        if (atEndOfFrame)
            Owner().GetHost().DestroyAtEndOfFrame(*target);
        else
            Owner().GetHost().Destroy(*target);
    }
};
}  // namespace

// A destroy already under way is a no-op, whoever asks for it again: each OnDestroyed runs once.
TEST(DestroyTest, DestroyFromOnDestroyedEndsEachObjectOnce) {
    enum Case { Self, SelfAtEndOfFrame, Mutual, ChildDestroysParent };
    for (Case which : {Self, SelfAtEndOfFrame, Mutual, ChildDestroysParent}) {
        SCOPED_TRACE(which);
        Host host;
        auto& a = host.CreateObject("a");
        auto& b = host.CreateObject("b", which == ChildDestroysParent ? &a.GetTransform() : nullptr);
        auto& va = a.Add<Vengeful>();
        auto& vb = b.Add<Vengeful>();
        va.atEndOfFrame = which == SelfAtEndOfFrame;
        if (which == Mutual) {
            va.victim = &b;
            vb.victim = &a;
        }
        if (which == ChildDestroysParent) vb.victim = &a;
        Ref<SceneObject> ra = &a, rb = &b;
        host.Destroy(a);
        // In the other two cases destroying a must end b as well, through a's handler or as its
        // child, so b is not asked for here.
        if (which != Mutual && which != ChildDestroysParent) host.Destroy(b);
        // The counters can still be read because destroyed objects are freed at the end of a
        // frame, not by Destroy. After RunFrame below, va and vb must not be touched.
        EXPECT_EQ(va.destroyed, 1);
        EXPECT_EQ(vb.destroyed, 1);
        EXPECT_FALSE(ra);
        EXPECT_FALSE(rb);
        host.RunFrame(0.01f);
        EXPECT_EQ(host.LiveObjectCount(), 0u);
    }
}

namespace {
class Clock : public Behaviour {
    HOST_COMPONENT(Clock)
public:
    Host* seen = nullptr;
    double time = -1;
    void OnUpdate() override {
        seen = &Host::Current();
        time = Time::Now();
    }
};
}  // namespace

// The current host is the newest one alive, whichever ends first; inside a frame it is the one running.
TEST(CurrentHostTest, IsTheNewestLiveHostWhicheverEndsFirstAndTheRunningOneInAFrame) {
    // Needs every host of earlier tests to be gone already.
    ASSERT_EQ(Host::CurrentOrNull(), nullptr);
    auto older = std::make_unique<Host>();
    auto newer = std::make_unique<Host>();
    EXPECT_EQ(Host::CurrentOrNull(), newer.get());

    auto& clock = older->CreateObject("clock").Add<Clock>();
    newer->RunFrame(0.5f);
    older->RunFrame(0.1f);
    EXPECT_EQ(clock.seen, older.get());
    // The newer host ran 0.5 first, so 0.1 shows that Time::Now follows the host whose frame is
    // running.
    EXPECT_NEAR(clock.time, 0.1, 1e-6);
    EXPECT_EQ(Host::CurrentOrNull(), newer.get());

    // Frees the clock object too, so the clock reference must not be used from here on.
    older.reset();
    EXPECT_EQ(Host::CurrentOrNull(), newer.get());
    auto newest = std::make_unique<Host>();
    EXPECT_EQ(Host::CurrentOrNull(), newest.get());
    newest.reset();
    EXPECT_EQ(Host::CurrentOrNull(), newer.get());
    newer.reset();
    EXPECT_EQ(Host::CurrentOrNull(), nullptr);
}

// A template made while a scene loads belongs to that scene: it goes (with the templates under it)
// when the scene unloads, so loading the same scene again leaks nothing. Templates made outside any
// scene load, and those kept across loads, stay.
TEST_F(LifecycleTest, TemplatesMadeByASceneGoWhenItUnloads) {
    Ref<SceneObject> hostWide = &host.CreateTemplate("host-wide");
    Ref<SceneObject> made, part, kept;
    auto build = [&](Host& h) {
        SceneObject& t = h.CreateTemplate("Monster");
        part = &h.CreateObject("hitbox", &t.GetTransform());
        made = &t;
        kept = &h.CreateTemplate("kept");
        h.KeepAcrossSceneLoads(*kept);
        h.Instantiate(t);
    };
    host.LoadScene("field", build);
    // Copied because the second load runs build again and points made, part and kept at new
    // objects.
    const Ref<SceneObject> firstMade = made, firstPart = part, firstKept = kept;
    ASSERT_TRUE(firstMade);
    // Templates are not counted, neither the three made at top level nor the hitbox under Monster.
    EXPECT_EQ(host.LiveObjectCount(), 2u);  // the clone and its hitbox
    host.LoadScene("field", build);
    EXPECT_FALSE(firstMade);
    EXPECT_FALSE(firstPart);
    EXPECT_TRUE(firstKept);
    EXPECT_TRUE(made);
    EXPECT_TRUE(hostWide);
    host.UnloadScene();
    EXPECT_FALSE(made);
    EXPECT_TRUE(hostWide);
    EXPECT_EQ(host.LiveObjectCount(), 0u);
}
