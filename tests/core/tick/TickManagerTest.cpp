/*
 * Checks how the tick manager drives its tickable objects: the order of groups and of objects
 * within a group, changes made while a tick is running, exceptions, and objects activated with no
 * manager present. SetUp registers the manager's template and instantiates it in a scene; tests
 * then create objects through Make and step the host through Frame. Each tick appends the object's
 * tag to a list reached through g_trace, so checking an order means comparing lists of tags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tick/TickManager.h"
#include "core/tick/TickableBehaviour.h"
#include "host/Host.h"
#include "host/Log.h"

using namespace host;
using Kestrel::Core::Runtime::TickManager::TickableBehaviour;
using Kestrel::Core::Runtime::TickManager::TickManager;

namespace {

std::vector<std::string>* g_trace = nullptr;
void Trace(std::string s) {
    if (g_trace) g_trace->push_back(std::move(s));
}

class Ticker : public TickableBehaviour {
    HOST_COMPONENT(Ticker)
public:
    std::string tag;
    int32_t id = 0;  // 0: the shared group of every TickableBehaviour
    float lastDt = -1.0f;
    std::function<void(Ticker&)> onTick;
    void OnTickableUpdated(float dt) override {
        // Recorded before the callback runs, so an object that unregisters itself or throws still
        // shows up in the trace.
        Trace(tag);
        lastDt = dt;
        if (onTick) onTick(*this);
    }
    // Evaluated afresh on each call, so changing id after registration changes the key at once
    // while the object still sits in its old group. Any value but 0 puts the object in a group of
    // its own number.
    int32_t GetId() override { return id ? id : TickableBehaviour::GetId(); }
};

// Differs from Ticker only in its type, which shows that the shared group does not depend on the
// concrete class.
class OtherTicker : public Ticker {
    HOST_COMPONENT(OtherTicker)
};

// An ordinary per-frame behaviour, to see who runs first.
class Plain : public Behaviour {
    HOST_COMPONENT(Plain)
public:
    void OnUpdate() override { Trace("plain"); }
};

struct TickManagerTest : ::testing::Test {
    Host host;
    LogCapture log;
    std::vector<std::string> trace;

    void SetUp() override {
        g_trace = &trace;
        // What the scene data provides: the manager's template in the resource folder.
        SceneObject& tmpl = host.CreateTemplate("UpdateManager");
        tmpl.Add<TickManager>();
        host.GetResources().Register("UpdateManager", tmpl);
        // The manager is in place before the test body starts, so objects from Make normally
        // register as soon as they are activated.
        host.LoadScene("ticks", [](Host& h) { h.Instantiate(*h.GetResources().Load("UpdateManager")); });
    }
    // The trace vector is declared after host and so destroyed before it. Clearing the pointer
    // first keeps anything that still runs while the host goes down from writing to a dead vector.
    void TearDown() override { g_trace = nullptr; }

    template <class T = Ticker>
    T& Make(const std::string& tag, bool active = true, int32_t id = 0) {
        SceneObject& o = host.CreateObject(tag);
        // The component is added while the object is inactive, because activation is what
        // registers it. Were the object active here, it would register before its own id was set
        // and land in the shared group.
        o.SetActive(false);
        T& t = o.Add<T>();
        t.tag = tag;
        t.id = id;
        o.SetActive(active);
        return t;
    }
    std::vector<std::string> Frame() {
        // Cleared first, so the result holds this frame's tags only. It is returned as a copy,
        // which the next call does not alter.
        trace.clear();
        host.RunFrame(0.02f);
        return trace;
    }
    // Dereferences without a check, so call it only while a manager exists.
    TickManager& Manager() { return *TickManager::Instance(); }
};

using Trace_ = std::vector<std::string>;

}  // namespace

TEST_F(TickManagerTest, ManagerRunsAheadOfOrdinaryBehavioursAndSurvivesSceneLoads) {
    host.CreateObject("plain").Add<Plain>();
    Make("t");
    // The tickable was created after the plain behaviour but runs first, because it is driven by
    // the manager's update and not by one of its own.
    EXPECT_EQ(Frame(), (Trace_{"t", "plain"}));
    const auto* attribute = TickManager::GetSingletonAttribute();
    EXPECT_EQ(attribute->Name, "UpdateManager");
    EXPECT_TRUE(attribute->IsDontDestroy);
    EXPECT_TRUE(Manager().Owner().SurvivesSceneLoad());
    host.LoadScene("next", [](Host&) {});
    ASSERT_TRUE(TickManager::Instance());
    // The manager outlives the scene while "t" does not, so the list must have been emptied as the
    // old scene's objects went away.
    EXPECT_TRUE(Manager().TickableList().empty());
}

TEST_F(TickManagerTest, SubclassesShareOneGroupTickedInActivationOrderWithTheFrameStep) {
    Ticker& a = Make("a", false);
    OtherTicker& b = Make<OtherTicker>("b", false);
    // Activated in the reverse of creation order, which tells the two orders apart. Here b takes
    // index 0 and a takes index 1.
    b.Owner().SetActive(true);
    a.Owner().SetActive(true);
    EXPECT_EQ(Manager().KeyList().size(), 1u);
    EXPECT_EQ(Frame(), (Trace_{"b", "a"}));
    EXPECT_FLOAT_EQ(a.lastDt, 0.02f);
    EXPECT_EQ(a.GetListIndex(), 1);
}

TEST_F(TickManagerTest, AReactivatedTickableMovesToTheEndOfItsGroup) {
    Ticker& a = Make("a");
    Make("b");
    Make("c");
    // Deactivation removes the entry and activation appends it again, so the list goes from a, b,
    // c to b, c and then to b, c, a.
    a.Owner().SetActive(false);
    EXPECT_FALSE(a.IsAdded());
    EXPECT_EQ(Frame(), (Trace_{"b", "c"}));
    a.Owner().SetActive(true);
    EXPECT_EQ(Frame(), (Trace_{"b", "c", "a"}));
}

TEST_F(TickManagerTest, GroupsRunInOrderOfFirstRegistrationAndEmptiedGroupsStay) {
    // Key 2 registers before key 1, so its group runs first whatever the numeric order. That is
    // why z, made last, still runs ahead of y.
    Ticker& x = Make("x", true, 2);
    Make("y", true, 1);
    Ticker& z = Make("z", true, 2);
    EXPECT_EQ(Frame(), (Trace_{"x", "z", "y"}));
    x.Owner().SetActive(false);
    host.Destroy(z.Owner());
    EXPECT_EQ(Frame(), (Trace_{"y"}));
    // One member of group 2 was deactivated and the other destroyed, yet the key keeps its first
    // place, so objects joining it later would still run before group 1.
    ASSERT_EQ(Manager().KeyList(), (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(Manager().TickableDict().at(2).empty());
}

TEST_F(TickManagerTest, ChangesDuringTheTickFollowListPositions) {
    struct Case {
        const char* name;
        std::function<void(TickManagerTest&)> build;  // makes "a", "b", "c" and whatever they do
        // The tags expected in two consecutive frames: the one in which the change happens and the
        // one after it.
        Trace_ first, second;
    };
    const std::vector<Case> cases = {
        {"an object unregistering itself makes the next one wait a frame",
         [](TickManagerTest& t) {
             // Removing a from position 0 moves b to 0 and c to 1. The walk goes on to position 1,
             // so it ticks c and misses b, which is ticked in the next frame.
             t.Make("a").onTick = [](Ticker& self) { self.Owner().SetActive(false); };
             t.Make("b");
             t.Make("c");
         },
         {"a", "c"}, {"b", "c"}},
        {"an object unregistered by an earlier one is not ticked",
         [](TickManagerTest& t) {
             Ticker& a = t.Make("a");
             t.Make("b");
             Ticker& c = t.Make("c");
             // c waits at position 2 when a removes it, so the walk ends after b. It is only
             // deactivated, not destroyed, so the captured reference can be used again in the
             // second frame.
             a.onTick = [&c](Ticker&) { c.Owner().SetActive(false); };
         },
         {"a", "b"}, {"a", "b"}},
        {"an object registered during the tick is reached in the same frame",
         [](TickManagerTest& t) {
             t.Make("a").onTick = [&t](Ticker& self) {
                 // The new object is appended at position 2, which the walk has not reached yet,
                 // so it is ticked after b.
                 if (!t.host.FindObject("late")) t.Make("late");
                 self.onTick = nullptr;
             };
             t.Make("b");
         },
         {"a", "b", "late"}, {"a", "b", "late"}},
        {"a group first registered during the tick is reached in the same frame",
         [](TickManagerTest& t) {
             t.Make("a").onTick = [&t](Ticker& self) {
                 // Key 77 is new and goes to the end of the key list, behind the group now being
                 // walked, so its turn is still to come.
                 t.Make("other", true, 77);
                 self.onTick = nullptr;
             };
         },
         {"a", "other"}, {"a", "other"}},
        {"an object that throws does not stop the others",
         [](TickManagerTest& t) {
             // The callback stays in place, so it throws in both frames. That accounts for the two
             // errors counted after the loop.
             t.Make("a").onTick = [](Ticker&) { throw std::runtime_error("boom"); };
             t.Make("b");
         },
         {"a", "b"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.LoadScene(c.name, [](Host&) {});  // the manager survives, emptied of the last case's objects
        c.build(*this);
        EXPECT_EQ(Frame(), c.first);
        EXPECT_EQ(Frame(), c.second);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);  // the throwing case, once a frame
}

TEST_F(TickManagerTest, TickablesMadeBeforeTheManagerInOneSceneLoadAreTickedInActivationOrder) {
    // Removes the manager that SetUp made, so the first objects of the next scene are activated
    // with nobody to register with.
    host.Destroy(Manager().Owner());
    host.LoadScene("early", [&](Host& h) {
        Make("early");
        Make("gone");
        // The new manager takes in the two objects already waiting, in the order they were
        // activated. "late" then registers directly, and "off" is never activated, so it never
        // joins.
        h.Instantiate(*h.GetResources().Load("UpdateManager"));
        Make("late");
        Make("off", false);
    });
    Frame();  // a frame ends with nobody waiting for a manager
    // Expects an empty log, since a wait that ends within the load is not an error. An unexpected
    // line becomes a failure that shows its text.
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
    host.Destroy(*host.FindObject("gone"));
    EXPECT_EQ(Frame(), (Trace_{"early", "late"}));
    // Three objects had registered; destroying "gone" leaves two entries, and the inactive one
    // never counted.
    EXPECT_EQ(Manager().TickableDict().begin()->second.size(), 2u);
}

TEST_F(TickManagerTest, WithoutAManagerActivationLogsAndTheTickableWaitsForTheNextManager) {
    host.Destroy(Manager().Owner());
    Ticker& t = Make("lonely");
    Ticker& quitter = Make("quitter");
    EXPECT_FALSE(t.IsAdded());
    EXPECT_TRUE(t.IsWaitingForManager());
    EXPECT_TRUE(Frame().empty());
    // Checked after a frame has run, because waiting is not reported in itself: a manager that
    // arrives during the same scene load picks up the waiting objects without a message.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "TickManager is not present in the scene! lonely will not be updated until one starts"));
    host.Destroy(quitter.Owner());  // leaves the waiting list with its object
    host.Instantiate(*host.GetResources().Load("UpdateManager"));
    EXPECT_TRUE(t.IsAdded());
    EXPECT_FALSE(t.IsWaitingForManager());
    EXPECT_EQ(Frame(), (Trace_{"lonely"}));
}

TEST_F(TickManagerTest, AnObjectWhoseKeyChangedIsStillRemoved) {
    Ticker& t = Make("moved");
    Make("stays");
    // Removal must not depend on the current key: group 5 does not exist, and the entry is still
    // in the shared group. Left there, it would be ticked after its object was destroyed.
    t.id = 5;  // no longer the key it registered under
    host.Destroy(t.Owner());
    EXPECT_EQ(Frame(), (Trace_{"stays"}));
}
