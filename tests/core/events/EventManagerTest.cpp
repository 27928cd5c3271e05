/*
 * Tests the event bus: delegates are subscribed per event class, Raise looks up the listeners by
 * the event's run-time class and calls them in order, and removal finds a listener by delegate
 * equality. Callbacks report into a journal shared through a global pointer, which the fixture
 * aims at its own vector, so expected call sequences are compared as lists of strings. Two
 * counters, one for subscriptions and one for event classes with listeners, show the bus's
 * bookkeeping. Later tests cover what may happen during a raise: exceptions, subscription changes,
 * nested raises and destroyed listener objects.
 */
#include "core/events/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Log.h"

using namespace Kestrel::Core::Runtime::EventManager;
using Bus = Kestrel::Core::Runtime::EventManager::EventManager;

namespace {

struct Hit : GameEvent {
    explicit Hit(int d = 0) : damage(d) {}
    int damage;
};
// Adds nothing to Hit but a distinct run-time class, which is what delivery depends on.
struct CriticalHit : Hit {
    using Hit::Hit;
};
struct Heal final : GameEvent {};

// The callbacks dereference this without a check, so they may run only while a fixture has it set.
std::vector<std::string>* journal = nullptr;

struct Listener {
    explicit Listener(std::string n) : name(std::move(n)) {}
    void OnHit(const Hit& e) { journal->push_back(name + ":" + std::to_string(e.damage)); }
    void OnOtherHit(const Hit&) { journal->push_back(name + ":other"); }
    void OnCritical(const CriticalHit&) { journal->push_back(name + ":critical"); }
    // Being const, this one exercises the delegate's form for const member functions.
    void Peek(const Hit&) const { journal->push_back(name + ":peek"); }
    std::string name;
};

// Inherits OnHit, so that a derived pointer and its base pointer can be compared as the same
// target.
struct DerivedListener : Listener {
    using Listener::Listener;
};

void FreeOnHit(const Hit&) { journal->push_back("free"); }

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &calls; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> calls;
    // Each test gets a bus of its own, so subscriptions don't leak between tests as they would
    // through Bus::Instance().
    Bus bus;
};

}  // namespace

TEST(EventManagerInstanceTest, IsOneBusForTheProcess) {
    EXPECT_EQ(&Bus::Instance(), &Bus::Instance());
}

TEST_F(EventManagerTest, DelegatesAreEqualWhenTheyCallTheSameMethodOnTheSameObject) {
    Listener a("a"), b("b");
    DerivedListener d("d");
    // Copies of one delegate compare equal even around a lambda, while separately written lambdas
    // don't. A subscriber must therefore keep its delegate if it wants to remove a lambda later.
    auto lambda = EventDelegate<Hit>([](const Hit&) {});
    struct Case {
        const char* what;
        EventDelegate<Hit> x, y;
        bool equal;
    };
    const Case cases[] = {
        {"same method, same object", {&a, &Listener::OnHit}, {&a, &Listener::OnHit}, true},
        {"same method, other object", {&a, &Listener::OnHit}, {&b, &Listener::OnHit}, false},
        {"other method, same object", {&a, &Listener::OnHit}, {&a, &Listener::OnOtherHit}, false},
        {"const method", {&a, &Listener::Peek}, {&a, &Listener::Peek}, true},
        {"base method through a derived pointer", {&d, &Listener::OnHit},
         {static_cast<Listener*>(&d), &Listener::OnHit}, true},
        {"same free function", &FreeOnHit, &FreeOnHit, true},
        {"a lambda and its copy", lambda, lambda, true},
        {"two lambdas made alike", [](const Hit&) {}, [](const Hit&) {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.x == c.y, c.equal) << c.what;
        if (c.equal) {
            // Equal delegates must also hash equally, or a hashed lookup would miss a subscription
            // that equality would find.
            EXPECT_EQ(std::hash<EventDelegate<Hit>>{}(c.x), std::hash<EventDelegate<Hit>>{}(c.y)) << c.what;
        }
    }
}

// Each kind of subscriber: added twice it is called once per raise, and one removal unsubscribes it.
TEST_F(EventManagerTest, TheSameCallbackAddedTwiceIsCalledOnceAndOneRemovalEndsIt) {
    Listener a("a");
    int lambdaCalls = 0;
    auto lambda = EventDelegate<Hit>([&](const Hit&) { journal->push_back("lambda"); ++lambdaCalls; });
    struct Case {
        const char* what;
        std::function<EventDelegate<Hit>()> make;  // a fresh delegate each call, as a subscriber would
        std::string call;
    };
    const Case cases[] = {
        {"member", [&] { return EventDelegate<Hit>(&a, &Listener::OnHit); }, "a:5"},
        {"free function", [] { return EventDelegate<Hit>(&FreeOnHit); }, "free"},
        {"lambda token", [&] { return lambda; }, "lambda"},
    };
    for (const auto& c : cases) {
        calls.clear();
        bus.AddListener<Hit>(c.make());
        bus.AddListener<Hit>(c.make());
        // The second add is dropped, since an equal delegate is already subscribed; that is why a
        // single removal is enough.
        EXPECT_EQ(bus.DelegateLookupCount(), 1) << c.what;
        bus.Raise(Hit{5});
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.what;
        bus.RemoveListener<Hit>(c.make());
        EXPECT_EQ(bus.DelegateLookupCount(), 0) << c.what;
        bus.Raise(Hit{5});
        EXPECT_EQ(calls.size(), 1u) << c.what;
    }
}

TEST_F(EventManagerTest, ListenersAreCalledInSubscriptionOrder) {
    Listener a("a"), b("b");
    bus.AddListener(&b, &Listener::OnHit);
    bus.AddListener<Hit>(&FreeOnHit);
    bus.AddListener(&a, &Listener::OnHit);
    // The event type has to be spelled out here because it can't be deduced from a braced list.
    bus.AddListener<Hit>({&a, &Listener::Peek});
    bus.Raise(Hit{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"b:1", "free", "a:1", "a:peek"}));
}

TEST_F(EventManagerTest, OnlyTheExactRunTimeClassIsDelivered) {
    Listener x1("x1"), x2("x2"), c("c");
    bus.AddListener(&x1, &Listener::OnHit);
    bus.AddListener(&x2, &Listener::OnHit);

    bus.Raise(CriticalHit{3});
    EXPECT_TRUE(calls.empty()) << "listeners of the base class hear nothing of a derived event";

    bus.AddListener(&c, &Listener::OnCritical);
    const CriticalHit critical{4};
    // Raising through a base reference changes only the static type. The run-time class is still
    // CriticalHit, so this raise and the next each reach c once, and the Hit listeners stay
    // silent.
    const Hit& seenAsBase = critical;
    bus.Raise(seenAsBase);
    const GameEvent& seenAsRoot = critical;
    bus.Raise(seenAsRoot);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:critical", "c:critical"}));

    calls.clear();
    bus.Raise(Heal{});  // nobody listens
    struct Unheard : GameEvent {};
    const Unheard unheard;
    bus.Raise(static_cast<const GameEvent&>(unheard));  // a class nobody ever subscribed to
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, RemovingTheLastListenerOfAClassRemovesItsEntry) {
    Listener a("a"), b("b"), c("c");
    bus.AddListener(&a, &Listener::OnHit);
    bus.AddListener(&b, &Listener::OnHit);
    bus.AddListener(&c, &Listener::OnCritical);
    EXPECT_EQ(bus.DelegateLookupCount(), 3);
    EXPECT_EQ(bus.DelegateClassCount(), 2);

    struct Step {
        std::function<void()> remove;
        int lookupCount;
        int classCount;
    };
    // Removing b's OnHit takes away the last Hit subscription, so the class count falls along with
    // the lookup count, from 2 and 2 to 1 and 1. c is subscribed for OnCritical only, so asking to
    // remove its OnHit matches nothing.
    const Step steps[] = {
        {[&] { bus.RemoveListener(&a, &Listener::OnHit); }, 2, 2},
        {[&] { bus.RemoveListener(&a, &Listener::OnHit); }, 2, 2},       // already gone: ignored
        {[&] { bus.RemoveListener(&c, &Listener::OnHit); }, 2, 2},       // never added: ignored
        {[&] { bus.RemoveListener(&b, &Listener::OnHit); }, 1, 1},
        {[&] { bus.RemoveListener(&c, &Listener::OnCritical); }, 0, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].remove();
        EXPECT_EQ(bus.DelegateLookupCount(), steps[i].lookupCount) << "step " << i;
        EXPECT_EQ(bus.DelegateClassCount(), steps[i].classCount) << "step " << i;
    }
    bus.Raise(Hit{1});
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, AThrowingListenerStopsTheOnesBehindItAndReachesTheCaller) {
    Listener a("a"), b("b");
    bus.AddListener(&a, &Listener::OnHit);
    bus.AddListener<Hit>([](const Hit& e) {
        if (e.damage < 0) throw std::runtime_error("negative damage");
    });
    bus.AddListener(&b, &Listener::OnHit);
    EXPECT_THROW(bus.Raise(Hit{-1}), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"a:-1"});
    calls.clear();
    // The exception has left the subscriptions intact: the same three listeners are reached again,
    // and b now gets its turn.
    bus.Raise(Hit{2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(EventManagerTest, ChangesMadeByAListenerDuringARaiseTakeEffectFromTheNextRaise) {
    Listener late("late"), b("b");
    EventDelegate<Hit> self;
    // The lambda captures self by reference and reads it only during a raise, by which time the
    // returned delegate has been stored.
    self = bus.AddListener<Hit>([&](const Hit& e) {
        journal->push_back("self:" + std::to_string(e.damage));
        bus.RemoveListener<Hit>(self);         // leaves during its own call
        bus.AddListener(&late, &Listener::OnHit);
        bus.RemoveListener(&b, &Listener::OnHit);
        // Additions for another event class may move the bus's storage while the Hit raise is
        // still under way; the raise must not hold on to anything they invalidate.
        for (int i = 0; i < 64; ++i) bus.AddListener<CriticalHit>([](const CriticalHit&) {});  // grows other lists
    });
    bus.AddListener(&b, &Listener::OnHit);
    bus.Raise(Hit{1});
    // b still hears the first raise although it was removed before its turn, and late doesn't,
    // because the raise works with the listeners it began with.
    EXPECT_EQ(calls, (std::vector<std::string>{"self:1", "b:1"}));
    calls.clear();
    bus.Raise(Hit{2});
    EXPECT_EQ(calls, std::vector<std::string>{"late:2"});
}

TEST_F(EventManagerTest, ARaiseFromInsideAListenerDeliversToTheSameListeners) {
    Listener a("a");
    bus.AddListener<Hit>([&](const Hit& e) {
        journal->push_back("outer:" + std::to_string(e.damage));
        // The falling damage ends the recursion. The inner raise runs to completion, giving
        // outer:0 and a:0, before the outer one moves on to a:1.
        if (e.damage > 0) bus.Raise(Hit{e.damage - 1});
    });
    bus.AddListener(&a, &Listener::OnHit);
    bus.Raise(Hit{1});
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:1", "outer:0", "a:0", "a:1"}));
}

TEST_F(EventManagerTest, EmptyDelegatesAreRefusedWithAnError) {
    host::LogCapture log;
    Listener* nobody = nullptr;
    void (*noFunction)(const Hit&) = nullptr;
    // The three forms of empty are a default delegate, a valid method on a null object, and a null
    // function pointer; each is refused with one error line.
    bus.AddListener<Hit>(EventDelegate<Hit>{});
    bus.AddListener(nobody, &Listener::OnHit);
    bus.AddListener<Hit>(noFunction);
    EXPECT_EQ(bus.DelegateLookupCount(), 0);
    ASSERT_EQ(log.Lines().size(), 3u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, host::LogLevel::Error);
        EXPECT_EQ(line.text, "EventManager.AddListener was given an empty callback; nothing was subscribed");
    }
    bus.Raise(Hit{1});
}

namespace {
// Deriving from host::Object lets the bus tell that a listener is dead. Destroy only marks it so;
// the C++ object lives on, and the test can still read heard afterwards.
struct HostListener : host::Object {
    void OnHit(const Hit&) { ++heard; }
    void Destroy() { MarkDead(); }
    int heard = 0;
};
}  // namespace

TEST_F(EventManagerTest, AHostObjectDestroyedWhileSubscribedIsSkippedWithAnError) {
    HostListener gone, alive;
    bus.AddListener(&gone, &HostListener::OnHit);
    bus.AddListener(&alive, &HostListener::OnHit);
    gone.Destroy();
    host::LogCapture log;
    bus.Raise(Hit{1});
    EXPECT_EQ(gone.heard, 0);
    EXPECT_EQ(alive.heard, 1);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                             "An event listener's object was destroyed without removing its listener; the event "
                             "was not delivered to it"));
    // A listener can still be removed after its object was destroyed, which leaves only alive
    // subscribed.
    bus.RemoveListener(&gone, &HostListener::OnHit);
    EXPECT_EQ(bus.DelegateLookupCount(), 1);
}
