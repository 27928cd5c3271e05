// The host calls a behaviour only in the phases its class handles; these check that handlers
// inherited from a base class, or overridden only in a subclass, still run, in the usual order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Host.h"

using namespace host;

namespace {
std::vector<std::string> g_calls;

class UpdatesOnly : public Behaviour {
    HOST_COMPONENT(UpdatesOnly)
public:
    std::string tag;
    void OnUpdate() override { g_calls.push_back(tag + ".update"); }
};

// Adds a late handler and keeps the update it inherits.
class AlsoLate : public UpdatesOnly {
    HOST_COMPONENT(AlsoLate)
public:
    void OnLateUpdate() override { g_calls.push_back(tag + ".late"); }
};

class Silent : public Behaviour {
    HOST_COMPONENT(Silent)
};

class Stepper : public Behaviour {
    HOST_COMPONENT(Stepper)
public:
    Ref<SceneObject> wake;  // switched on from the physics step: joins from the next phase on
    void OnPhysicsStep() override {
        g_calls.push_back("step");
        if (SceneObject* o = wake.Get()) o->SetActive(true);
    }
};
}  // namespace

TEST(PhaseListTest, InheritedAndSubclassHandlersRunInTheirPhasesInCreationOrder) {
    g_calls.clear();
    Host h;
    auto& a = h.CreateObject("a").Add<AlsoLate>();
    a.tag = "a";
    h.CreateObject("s").Add<Silent>();
    auto& b = h.CreateObject("b").Add<UpdatesOnly>();
    b.tag = "b";
    EXPECT_EQ(a.PhaseMask(), detail::kUpdatePhase | detail::kLatePhase);
    EXPECT_EQ(h.CreateObject("t").Add<Silent>().PhaseMask(), 0u);
    h.RunFrame(0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.update", "b.update", "a.late"}));
}

TEST(PhaseListTest, BehaviourGoingLiveInAPhaseJoinsTheLaterPhasesOfThatFrame) {
    g_calls.clear();
    Host h;
    auto& stepper = h.CreateObject("stepper").Add<Stepper>();
    auto& later = h.CreateObject("later");
    later.Add<AlsoLate>().tag = "x";
    later.SetActive(false);
    stepper.wake = &later;
    h.RunFrame(0);  // starts the stepper
    g_calls.clear();
    h.RunFrame(static_cast<float>(h.FixedDeltaTime()));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"step", "x.update", "x.late"}));
}
