/*
 * Checks the pooling code at three levels: a FastPool used directly, the FastPoolManager that
 * registers pools by id, and the free functions that find a pool and forward to it. The fixture
 * loads a scene with one manager, and MakePool builds pools under its node without registering
 * them. Listener components on the templates are cloned along with them and write what they hear
 * into the fixture's trace through a global pointer. Tests therefore clear the trace or the log
 * just before the step they measure, and run a frame before expecting pooled objects to be
 * destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <string>
#include <vector>

#include "core/pool/FastPool.h"
#include "core/pool/FastPoolExtensions.h"
#include "core/pool/FastPoolManager.h"
#include "core/pool/IFastPoolItem.h"
#include "host/Host.h"
#include "host/Log.h"

using namespace host;
using namespace Kestrel::Core::Runtime::Pool;

namespace {

// Points at the running fixture's vector, because clones are made by the host and cannot be handed
// a reference to it. Null outside a test, when Trace drops its input.
std::vector<std::string>* g_trace = nullptr;
void Trace(std::string s) {
    if (g_trace) g_trace->push_back(std::move(s));
}

// Hears both kinds of notification and says which object it sits on.
class Listener : public Behaviour, public IFastPoolItem {
    HOST_COMPONENT(Listener)
public:
    // Cloned with the component, so a trace entry tells which of the template's listeners spoke,
    // but not which clone.
    std::string tag = "a";
    // Counts per component. A fresh clone shows 1, while the pool's inactive scene copy stays at
    // 0.
    int wakes = 0;
    void OnWake() override { ++wakes; }
    void OnMessage(std::string_view m) override { Trace(tag + ".msg." + std::string(m)); }
    void OnFastInstantiate() override { Trace(tag + ".if.OnFastInstantiate"); }
    void OnFastDestroy() override { Trace(tag + ".if.OnFastDestroy"); }
};

// Points at a child of its own object; clones must point at their own child.
class Holder : public Behaviour {
    HOST_COMPONENT(Holder)
public:
    Ref<Transform> part;
    // Cloning can redirect a reference only if it is told about it. Left out here, the part of a
    // clone would go on pointing at the child of the object it was cloned from.
    void VisitReferences(ReferenceVisitor& v) override { v(part); }
};

struct FastPoolTest : ::testing::Test {
    Host host;
    LogCapture log;
    std::vector<std::string> trace;
    SceneObject* managerObject = nullptr;

    void SetUp() override {
        g_trace = &trace;
        host.LoadScene("pools", [&](Host& h) {
            managerObject = &h.CreateObject("Pools");
            managerObject->Add<FastPoolManager>();
        });
    }
    // Fixture members die in reverse order, so the trace vector goes before the host. Clearing the
    // pointer first keeps a listener that still speaks while the host shuts down from writing into
    // a dead vector.
    void TearDown() override { g_trace = nullptr; }

    SceneObject& MakeTemplate(const std::string& name = "Bat") {
        SceneObject& t = host.CreateTemplate(name);
        t.Add<Listener>();
        return t;
    }
    // A pool built straight under the manager's node, with nothing preloaded.
    FastPool MakePool(SceneObject& tmpl, bool warm = true, int capacity = 0,
                      PoolItemNotificationType type = PoolItemNotificationType::None) {
        FastPool p;
        // All settings come before Init, which makes the scene copy and the preloaded clones from
        // them. The result of Init is not checked here, so the template must be a live object.
        p.sourcePrefab = &tmpl;
        p.WarmOnLoad = warm;
        p.Capacity = capacity;
        p.NotificationType = type;
        p.Init(&managerObject->GetTransform());
        return p;
    }
};

}  // namespace

TEST_F(FastPoolTest, CapacityLimitsTheCacheAndOverflowIsDestroyedUntouched) {
    struct Case {
        int capacity;
        int returned;
        int cached;
    };
    // Zero and negative capacities both mean no limit. With capacity 3 and four objects returned,
    // the first three are cached and the fourth is destroyed.
    for (const Case c : {Case{3, 4, 3}, Case{0, 4, 4}, Case{-1, 6, 6}}) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        SceneObject& tmpl = MakeTemplate();
        FastPool pool = MakePool(tmpl, true, c.capacity, PoolItemNotificationType::SendMessage);
        std::vector<SceneObject*> out;
        for (int i = 0; i < c.returned; ++i) out.push_back(pool.FastInstantiate());
        trace.clear();
        // The raw pointers in out may be followed only until the next frame, which completes the
        // destruction of the overflow. These references turn null at that point and can still be
        // tested afterwards.
        std::vector<Ref<SceneObject>> refs(out.begin(), out.end());
        for (SceneObject* o : out) pool.FastDestroy(o);
        EXPECT_EQ(pool.Cached(), c.cached);
        EXPECT_EQ(trace.size(), static_cast<size_t>(c.cached));  // only cached objects hear "OnFastDestroy"
        for (int i = c.cached; i < c.returned; ++i) EXPECT_TRUE(out[i]->ActiveSelf());  // overflow not deactivated
        host.RunFrame(0.016f);
        for (int i = 0; i < c.returned; ++i) EXPECT_EQ(refs[i] == nullptr, i >= c.cached) << "object " << i;
    }
}

TEST_F(FastPoolTest, TakeOutReturnsTheLastReturnedFirstThenFreshClones) {
    SceneObject& tmpl = MakeTemplate();
    FastPool pool = MakePool(tmpl, true, 0, PoolItemNotificationType::SendMessage);
    SceneObject* a = pool.FastInstantiate();
    SceneObject* b = pool.FastInstantiate();
    // The cache works as a stack: a goes in first and b lies on top, so b comes out before a.
    pool.FastDestroy(a);
    pool.FastDestroy(b);
    EXPECT_FALSE(a->ActiveSelf());
    trace.clear();
    EXPECT_EQ(pool.FastInstantiate(), b);
    EXPECT_EQ(pool.FastInstantiate(), a);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.msg.OnFastInstantiate", "a.msg.OnFastInstantiate"}));
    trace.clear();
    // The cache is empty by now, so this is a new clone. It gets its wake call but no
    // OnFastInstantiate, so code that must run on every take-out needs both hooks.
    SceneObject* fresh = pool.FastInstantiate();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    EXPECT_EQ(fresh->Get<Listener>()->wakes, 1);  // host creation callbacks instead of a notification
    EXPECT_TRUE(trace.empty());
}

TEST_F(FastPoolTest, WarmOnLoadClonesFromAnInactiveSceneCopyThatNeverWakes) {
    SceneObject& tmpl = MakeTemplate("Zombie");
    FastPool pool = MakePool(tmpl, true);
    SceneObject* copy = pool.sourcePrefab.Get();
    ASSERT_NE(copy, &tmpl);
    EXPECT_EQ(copy->Name(), "Zombie_SceneSource");
    EXPECT_EQ(pool.Name(), "Zombie_SceneSource");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), &managerObject->GetTransform());
    EXPECT_EQ(copy->Get<Listener>()->wakes, 0);
    EXPECT_EQ(pool.ID(), tmpl.InstanceId());  // keyed by the template, not the copy
    // Clones made from the scene copy still carry the template's name, without the _SceneSource
    // suffix. Tests below use this to tell clones from the copy.
    EXPECT_EQ(pool.FastInstantiate()->Name(), "Zombie");

    // Without WarmOnLoad no scene copy is made: sourcePrefab stays the template itself and clones
    // come straight from it.
    FastPool cold = MakePool(tmpl, false);
    EXPECT_EQ(cold.sourcePrefab.Get(), &tmpl);
    SceneObject* o = cold.FastInstantiate();
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(o->Name(), "Zombie");
}

TEST_F(FastPoolTest, ClonesKeepTheirInternalReferences) {
    SceneObject& tmpl = host.CreateTemplate("Wolf");
    SceneObject& head = host.CreateObject("Head", &tmpl.GetTransform());
    // Must be set before the pool is made. The reference then passes through two clonings,
    // template to scene copy and copy to clone, and has to be redirected both times.
    tmpl.Add<Holder>().part = &head.GetTransform();
    FastPool pool = MakePool(tmpl, true);
    SceneObject* a = pool.FastInstantiate();
    SceneObject* b = pool.FastInstantiate();
    EXPECT_EQ(a->Get<Holder>()->part.Get(), a->GetTransform().Find("Head"));
    EXPECT_EQ(b->Get<Holder>()->part.Get(), b->GetTransform().Find("Head"));
    EXPECT_NE(a->Get<Holder>()->part.Get(), b->Get<Holder>()->part.Get());
}

TEST_F(FastPoolTest, TakeOutPlacesTheObjectRelativeToItsParent) {
    SceneObject& tmpl = MakeTemplate();
    SceneObject& lane = host.CreateObject("Lane");
    lane.GetTransform().SetPosition({10, 0, 0});
    FastPool pool = MakePool(tmpl, true);
    pool.ParentOnCache = true;
    const Quat turn = FromEulerDegrees({0, 90, 0});
    // The first pass finds an empty cache and clones; its put-back at the end supplies the cached
    // object for the second pass. Both routes must give the same placement.
    for (bool fromCache : {false, true}) {
        SCOPED_TRACE(fromCache ? "from the cache" : "fresh clone");
        SceneObject* o = pool.FastInstantiate({1, 2, 3}, turn, &lane.GetTransform());
        EXPECT_EQ(o->GetTransform().Parent(), &lane.GetTransform());
        // The position given is local to the parent: 1 under a lane at x = 10 is 11 in the world,
        // and z stays 3 because the lane is not turned.
        EXPECT_NEAR(o->GetTransform().Position().x, 11.0f, 1e-5f);
        EXPECT_NEAR(o->GetTransform().Position().z, 3.0f, 1e-5f);
        // The dot product of two unit quaternions is 1 when they are equal, which allows for
        // rounding better than comparing components.
        EXPECT_NEAR(glm::dot(o->GetTransform().LocalRotation(), turn), 1.0f, 1e-5f);
        pool.FastDestroy(o);
        EXPECT_EQ(o->GetTransform().Parent(), &managerObject->GetTransform());  // ParentOnCache
    }
    // No parent given: the object stays where the cache left it.
    SceneObject* o = pool.FastInstantiate();
    EXPECT_EQ(o->GetTransform().Parent(), &managerObject->GetTransform());
}

TEST_F(FastPoolTest, ACachedObjectDestroyedElsewhereIsDroppedWithAWarning) {
    const std::string warning =
        "The pool with the Bat_SceneSource prefab contains null entry. Don't destroy cached items manually!";
    struct Case {
        const char* name;
        int cached;
        bool expectFresh;
    };
    // With two cached, the destroyed one lies on top, so the take-out skips it and hands out the
    // one below. With one cached, nothing is left and a clone is made. Either way the cache ends
    // empty.
    for (const Case c : {Case{"another cached object is next", 2, false}, Case{"nothing else cached", 1, true}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        SceneObject& tmpl = MakeTemplate();
        FastPool pool = MakePool(tmpl, true);
        std::vector<SceneObject*> out;
        for (int i = 0; i < c.cached; ++i) out.push_back(pool.FastInstantiate());
        for (SceneObject* o : out) pool.FastDestroy(o);
        host.Destroy(*out.back());  // the top of the stack
        SceneObject* got = pool.FastInstantiate();
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(got->ActiveInHierarchy());
        if (c.expectFresh)
            EXPECT_NE(got, out.front());
        else
            EXPECT_EQ(got, out.front());
        // One dead entry gives one warning, and the take-out still succeeds.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, warning));
        EXPECT_EQ(pool.Cached(), 0);
    }
}

TEST_F(FastPoolTest, NotificationKindsReachTheRightComponents) {
    struct Case {
        PoolItemNotificationType type;
        std::vector<std::string> out;  // heard on take-out from the cache
    };
    // Interface and SendMessage stay on the object itself, in component order; only
    // BroadcastMessage goes on to the child.
    const std::vector<Case> cases = {
        {PoolItemNotificationType::None, {}},
        {PoolItemNotificationType::Interface, {"a.if.OnFastInstantiate", "b.if.OnFastInstantiate"}},
        {PoolItemNotificationType::SendMessage, {"a.msg.OnFastInstantiate", "b.msg.OnFastInstantiate"}},
        {PoolItemNotificationType::BroadcastMessage,
         {"a.msg.OnFastInstantiate", "b.msg.OnFastInstantiate", "child.msg.OnFastInstantiate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SceneObject& tmpl = host.CreateTemplate("Bonus");
        tmpl.Add<Listener>().tag = "a";
        tmpl.Add<Listener>().tag = "b";  // two items on one object: both, in component order
        host.CreateObject("Child", &tmpl.GetTransform()).Add<Listener>().tag = "child";
        FastPool pool = MakePool(tmpl, true, 0, c.type);
        SceneObject* o = pool.FastInstantiate();
        trace.clear();
        pool.FastDestroy(o);
        std::vector<std::string> back = c.out;
        // The put-back must reach the same listeners in the same order, so its expected trace is
        // the take-out list with the method name swapped. 17 is the length of "OnFastInstantiate":
        // "a.msg.OnFastInstantiate" becomes "a.msg.OnFastDestroy".
        for (auto& s : back) s.replace(s.find("OnFastInstantiate"), 17, "OnFastDestroy");
        EXPECT_EQ(trace, back);
        trace.clear();
        pool.FastInstantiate();
        EXPECT_EQ(trace, c.out);
    }
}

TEST_F(FastPoolTest, PreloadedClonesGoThroughThePutBackPath) {
    SceneObject& tmpl = MakeTemplate();
    FastPool pool;
    pool.sourcePrefab = &tmpl;
    pool.PreloadCount = 3;
    // Has to be set before Init, since the clones are preloaded and put back inside that call.
    // Each of the three then hears one OnFastDestroy, though none was ever handed out.
    pool.NotificationType = PoolItemNotificationType::SendMessage;
    ASSERT_TRUE(pool.Init(&managerObject->GetTransform()));
    EXPECT_TRUE(pool.IsValid());
    EXPECT_EQ(pool.Cached(), 3);
    EXPECT_EQ(trace, std::vector<std::string>(3, "a.msg.OnFastDestroy"));
}

TEST_F(FastPoolTest, FirstLookupCreatesAWarmPoolOfFiveAndTheSecondFindsIt) {
    SceneObject& tmpl = MakeTemplate("Zombie");
    auto first = FastPoolManager::GetPool(&tmpl, true);
    // The pool is found by its template, so the different warm flag neither makes a second pool
    // nor changes the first.
    auto second = FastPoolManager::GetPool(&tmpl, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Cached(), 5);
    EXPECT_EQ(FastPoolManager::Instance()->Pools().size(), 1u);
    Transform* copy = managerObject->GetTransform().Find("Zombie_SceneSource");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->Owner().ActiveSelf());
    int inactiveClones = 0;
    for (auto* l : host.FindObjectsOfType<Listener>(true))
        inactiveClones += l->Owner().Name() == "Zombie" && !l->Owner().ActiveSelf();
    EXPECT_EQ(inactiveClones, 5);

    // The other lookup forms create without preloading; the component form keys by its object.
    SceneObject& other = MakeTemplate("Bat");
    auto byComponent = FastPoolManager::GetPool(other.Get<Listener>(), true);
    EXPECT_EQ(byComponent->Cached(), 0);
    // The count of 9 has no effect, because the pool for this object already exists.
    EXPECT_EQ(byComponent, FastPoolManager::GetPool(&other, 9, true));
    // A custom id is a separate key, so one template can feed several pools: this one and the pool
    // found by the object.
    auto byId = FastPoolManager::GetPool(42, &other, true);
    EXPECT_EQ(byId->ID(), 42);
    EXPECT_NE(byId, byComponent);
    // Neither the other template nor the preload count of 3 is applied; the caller gets the pool
    // already registered under 42.
    EXPECT_EQ(FastPoolManager::CreatePool(42, &tmpl, false, 3, 0), byId);  // an existing key wins
}

TEST_F(FastPoolTest, PredefinedPoolsSharingAnIdRegisterOnlyTheFirst) {
    SceneObject& a = MakeTemplate("A");
    SceneObject& b = MakeTemplate("B");
    SceneObject* second = nullptr;
    // Loading a scene removes the previous one and its manager, which leaves the instance free for
    // the new manager. The templates belong to no scene and outlive the change.
    host.LoadScene("again", [&](Host& h) {
        SceneObject& o = h.CreateObject("OtherPools");
        second = &o;
        auto& m = o.Add<FastPoolManager>();
        for (SceneObject* t : {&a, &b}) {
            FastPool p;
            p.sourcePrefab = t;
            p.useCustomID = true;
            p.customID = 7;
            p.PreloadCount = 1;
            // FastPool cannot be copied, so it is moved into the list.
            m.predefinedPools.push_back(std::move(p));
        }
    });
    auto& m = *second->Get<FastPoolManager>();
    EXPECT_EQ(FastPoolManager::Instance().Get(), &m);  // the first manager went with its scene
    ASSERT_EQ(m.Pools().size(), 1u);
    EXPECT_EQ(m.Pools().Find(7)->Name(), "A_SceneSource");
    // The list is emptied even though B was refused: the manager keeps no second record of pools
    // it did not register.
    EXPECT_TRUE(m.predefinedPools.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "FastPoolManager has a several pools with the same ID. Please make sure that all your "
                             "pools have unique IDs"));
}

TEST_F(FastPoolTest, ASecondManagerLogsAndLeavesTheFirstInCharge) {
    SceneObject& tmpl = MakeTemplate();
    auto& extra = host.CreateObject("Extra");
    FastPoolManager m2;
    FastPool listed;
    listed.sourcePrefab = &tmpl;
    listed.PreloadCount = 2;
    m2.predefinedPools.push_back(std::move(listed));
    // The list is filled on a local manager and passed in with Add, so it is already there when
    // the new component wakes and finds the instance taken.
    auto& second = extra.Add<FastPoolManager>(m2);
    EXPECT_EQ(FastPoolManager::Instance().Get(), managerObject->Get<FastPoolManager>());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "You cannot have more than one instance of FastPoolManager in the scene!"));
    EXPECT_TRUE(second.Pools().empty());
    EXPECT_TRUE(second.predefinedPools.empty());
    // The listed pool asked for two preloaded clones. Finding no Listener, inactive ones included,
    // shows that neither those nor a scene copy were made.
    EXPECT_EQ(host.FindObjectsOfType<Listener>(true).size(), 0u);  // nothing built for it
}

TEST_F(FastPoolTest, MisuseIsLoggedWithTheExactTextAndReturnsEmpty) {
    SceneObject& tmpl = MakeTemplate();
    SceneObject& out = host.CreateObject("Out");
    // Typed null pointers pick the overload under test; a bare nullptr would fit both the object
    // and the component form.
    SceneObject* none = nullptr;
    Listener* noComponent = nullptr;
    struct Case {
        const char* name;
        // Calls that return nothing give a plain true, so for them the log check is the real test.
        std::function<bool()> call;  // true when the result is empty
        LogLevel level;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"Init without a template", [] { FastPool p; return !p.Init(nullptr) && !p.IsValid(); }, LogLevel::Error,
         "Creating pool with null prefab!"},
        {"CreatePool without a template", [&] { return !FastPoolManager::CreatePool(none, true, 1, 0); },
         LogLevel::Error, "Creating pool with null object"},
        {"CreatePool by id without a template", [&] { return !FastPoolManager::CreatePool(3, none, true, 1, 0); },
         LogLevel::Error, "Creating pool with null object"},
        {"GetPool without a template", [&] { return !FastPoolManager::GetPool(none, true); }, LogLevel::Error,
         "Trying to get pool for null object"},
        {"GetPool with a count, without a template", [&] { return !FastPoolManager::GetPool(none, 4, true); },
         LogLevel::Error, "Trying to get pool for null object"},
        {"GetPool without a component",
         [&] { return !FastPoolManager::GetPool(static_cast<Component*>(noComponent), true); }, LogLevel::Error,
         "Trying to get pool for null object"},
        {"GetPool by unknown id without a template", [&] { return !FastPoolManager::GetPool(99, none, true); },
         LogLevel::Error, "Creating pool with null object"},
        {"putting back nothing", [&] { FastPool p = MakePool(tmpl); p.FastDestroy(none); return true; },
         LogLevel::Warning, "Attempt to destroy a null object"},
        {"putting back no component",
         [&] { FastPool p = MakePool(tmpl); p.FastDestroy(noComponent); return true; }, LogLevel::Warning,
         "Attempt to destroy a null object"},
        {"putting back to an unknown pool id", [&] { FastDestroy(&out, 12345); return out.ActiveSelf(); },
         LogLevel::Error, "Creating pool with null object"},
        {"taking out of no template", [&] { return !FastInstantiate(none, nullptr); }, LogLevel::Error,
         "Trying to get pool for null object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_TRUE(c.call());
        // Each misuse must log one line and no follow-up errors. ASSERT leaves the test before an
        // empty log is indexed.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, c.level);
        EXPECT_EQ(log.Lines()[0].text, c.text);
    }
    // Failed calls register nothing, and the pools from MakePool were never known to the manager.
    EXPECT_TRUE(FastPoolManager::Instance()->Pools().empty());
}

TEST_F(FastPoolTest, WithoutAManagerStaticOperationsLogAndReturnEmpty) {
    SceneObject& tmpl = MakeTemplate();
    host.Destroy(*managerObject);
    // Starts the count after the manager is gone, so the two errors below belong to the two calls,
    // one each.
    log.Clear();
    EXPECT_EQ(FastPoolManager::GetPool(&tmpl, true), nullptr);
    EXPECT_EQ(FastInstantiate(&tmpl, nullptr), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FastPoolManager is not present in the scene!"));
}

TEST_F(FastPoolTest, ExtensionsReachThePoolOfTheTemplateOrId) {
    SceneObject& tmpl = MakeTemplate();
    SceneObject* o = FastInstantiate(&tmpl, nullptr);
    auto pool = FastPoolManager::GetPool(&tmpl, false);
    EXPECT_EQ(pool->Cached(), 4);  // the lookup preloaded five and one is out
    FastDestroy(o, &tmpl);
    EXPECT_EQ(pool->Cached(), 5);
    // Each of these two lines takes one object out and puts it back by another route, by component
    // and then by pool handle. The count returns to five only if both reach the same pool.
    FastDestroy(FastInstantiate(&tmpl, nullptr), tmpl.Get<Listener>());
    FastDestroy(FastInstantiate(&tmpl, nullptr), pool);
    EXPECT_EQ(pool->Cached(), 5);

    // Pool 5 is created by this call without preloading, so the object is a fresh clone. Once put
    // back it is the only cached entry, and the next take-out must return that same object.
    SceneObject* byId = FastInstantiate(&tmpl, 5, {1, 0, 0}, kIdentity, nullptr);
    auto idPool = FastPoolManager::Instance()->Pools().Find(5);
    ASSERT_NE(idPool, nullptr);
    FastDestroy(byId, 5);
    EXPECT_EQ(idPool->Cached(), 1);
    EXPECT_EQ(FastInstantiate(&tmpl, 5, nullptr), byId);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(FastPoolTest, ClearingDestroysCachedObjectsOnlyAndSlowClearingGoesOnePerFrame) {
    SceneObject& tmpl = MakeTemplate();
    auto pool = FastPoolManager::CreatePool(&tmpl, true, 3, 0);
    Ref<SceneObject> out = pool->FastInstantiate();
    std::vector<Ref<SceneObject>> cached;
    for (auto* l : host.FindObjectsOfType<Listener>(true))
        if (l->Owner().Name() == "Bat" && !l->Owner().ActiveSelf()) cached.emplace_back(&l->Owner());
    ASSERT_EQ(cached.size(), 2u);

    auto& manager = *FastPoolManager::Instance();
    manager.StartRoutine(manager.CoDestroyPoolSlowly());
    auto alive = [&] {
        int n = 0;
        // A reference compares equal to null once its object is destroyed, so this counts the
        // survivors.
        for (auto& r : cached) n += r != nullptr;
        return n;
    };
    host.RunFrame(0.016f);
    EXPECT_EQ(alive(), 1);
    host.RunFrame(0.016f);
    EXPECT_EQ(alive(), 0);
    EXPECT_EQ(pool->Cached(), 0);
    EXPECT_EQ(manager.Pools().size(), 1u);  // slow clearing keeps pools registered

    // The object in use was spared by the slow clearing. Put back now, it becomes a cached object
    // and is destroyed along with the pool.
    pool->FastDestroy(out.Get());
    FastPoolManager::DestroyPool(pool);
    EXPECT_TRUE(manager.Pools().empty());
    EXPECT_EQ(pool->Cached(), 0);
    host.RunFrame(0.016f);
    EXPECT_TRUE(out == nullptr);
    // The pool stays usable by whoever still holds it.
    EXPECT_NE(pool->FastInstantiate(), nullptr);
}

// Two copies of a live pool would hand out the same cached objects; a pool moves instead, and a
// cloned manager lists fresh pools with the same designer data.
TEST_F(FastPoolTest, PoolsMoveButDoNotCopyAndAClonedManagerListsFreshPools) {
    EXPECT_FALSE(std::is_copy_constructible_v<FastPool>);
    EXPECT_FALSE(std::is_copy_assignable_v<FastPool>);
    // A vector such as predefinedPools moves its pools when it grows; a move that cannot throw
    // means no pool is lost halfway.
    EXPECT_TRUE(std::is_nothrow_move_constructible_v<FastPool>);

    SceneObject& tmpl = MakeTemplate();
    FastPool live = MakePool(tmpl);
    live.FastDestroy(live.FastInstantiate());
    FastPool moved = std::move(live);
    EXPECT_EQ(moved.Cached(), 1);

    FastPoolManager listing;
    FastPool listed;
    listed.sourcePrefab = &tmpl;
    listed.PreloadCount = 2;
    listed.Capacity = 4;
    listed.useCustomID = true;
    listed.customID = 31;
    listing.predefinedPools.push_back(std::move(listed));
    const FastPoolManager copy(listing);  // what cloning the manager's object does
    ASSERT_EQ(copy.predefinedPools.size(), 1u);
    const FastPool& p = copy.predefinedPools.front();
    EXPECT_EQ(p.sourcePrefab.Get(), &tmpl);
    EXPECT_EQ(p.PreloadCount, 2);
    EXPECT_EQ(p.Capacity, 4);
    EXPECT_EQ(p.customID, 31);
    // The copy carries settings only. It still names the template rather than a scene copy, and it
    // has no cache until Init is run on it.
    EXPECT_FALSE(p.IsValid());
    EXPECT_EQ(p.Cached(), 0);
}
