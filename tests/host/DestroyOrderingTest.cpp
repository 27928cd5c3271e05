// Orderings of cloning and destroying that handlers can bring about, each once a crash.
#include <gtest/gtest.h>

#include <functional>

#include "host/Host.h"
#include "host/SphereCollider.h"

using namespace host;

namespace {
// Runs a test-given action from one of its handlers.
class Hook : public Behaviour {
    HOST_COMPONENT(Hook)
public:
    std::function<void(Hook&)> onDeactivate, onDestroyed;
    int updates = 0;
    void OnUpdate() override { ++updates; }
    void OnDeactivate() override {
        if (auto f = std::exchange(onDeactivate, nullptr)) f(*this);
    }
    void OnDestroyed() override {
        if (auto f = std::exchange(onDestroyed, nullptr)) f(*this);
    }
};
}  // namespace

// The copy is attached to its parent only once the tree is copied; attached at once, a parent inside
// the original grew the child list being copied and the clone recursed without end.
TEST(DestroyOrderingTest, CloningUnderTheOriginalOrItsChildCopiesTheTreeOnce) {
    for (bool underChild : {false, true}) {
        Host host;
        auto& root = host.CreateObject("root");
        auto& child = host.CreateObject("child", &root.GetTransform());
        Transform& parent = underChild ? child.GetTransform() : root.GetTransform();
        SceneObject& copy = host.Instantiate(root, &parent);
        EXPECT_EQ(copy.GetTransform().Parent(), &parent) << underChild;
        ASSERT_EQ(copy.GetTransform().Children().size(), 1u) << underChild;
        EXPECT_EQ(copy.GetTransform().Children()[0]->Owner().Name(), "child");
        EXPECT_EQ(host.LiveObjectCount(), 4u) << underChild;
    }
}

// A handler of the object's own destruction switching it back on re-registered its behaviours and
// colliders, which stayed in the host's lists after the memory was freed.
TEST(DestroyOrderingTest, SwitchingOnFromItsOwnDestructionLeavesNothingRegistered) {
    Host host;
    auto& o = host.CreateObject("o");
    auto& hook = o.Add<Hook>();
    o.Add<SphereCollider>().isTrigger = true;
    host.CreateObject("other").Add<SphereCollider>().isTrigger = true;
    hook.onDeactivate = [](Hook& self) { self.Owner().SetActive(true); };
    host.RunFrame(0.02f);
    const Ref<SceneObject> ref(&o);
    host.Destroy(o);
    EXPECT_FALSE(ref);
    for (int i = 0; i < 3; ++i) host.RunFrame(0.02f);  // freed at the first; the sanitizers see any use
    EXPECT_EQ(host.LiveObjectCount(), 1u);
}

// Children made under an object by its OnDestroyed (or cloned under it) kept a pointer to the freed
// parent; they go with it now.
TEST(DestroyOrderingTest, ChildrenMadeWhileTheObjectIsDestroyedGoWithIt) {
    Host host;
    auto& o = host.CreateObject("o");
    auto& hook = o.Add<Hook>();
    Ref<SceneObject> late, cloned;
    hook.onDestroyed = [&](Hook& self) {
        Host& h = self.Owner().GetHost();
        late = &h.CreateObject("late", &self.GetTransform());
        cloned = &h.Instantiate(*late, &self.GetTransform());
    };
    host.Destroy(o);
    EXPECT_FALSE(late);
    EXPECT_FALSE(cloned);
    host.RunFrame(0.02f);
    EXPECT_EQ(host.LiveObjectCount(), 0u);
}

// Destroyed by its own OnDeactivate while the walk that deactivates it has not reached its collider:
// the collider stayed registered with the physics after the object was freed.
TEST(DestroyOrderingTest, DestroyedByItsOwnDeactivationEveryComponentLeavesItsSystem) {
    for (bool viaParent : {false, true}) {
        Host host;
        auto& parent = host.CreateObject("parent");
        auto& o = host.CreateObject("o", &parent.GetTransform());
        auto& hook = o.Add<Hook>();
        o.Add<SphereCollider>().isTrigger = true;
        host.CreateObject("other").Add<SphereCollider>().isTrigger = true;
        hook.onDeactivate = [](Hook& self) { self.Owner().GetHost().Destroy(self.Owner()); };
        host.RunFrame(0.02f);
        host.Destroy(viaParent ? parent : o);
        for (int i = 0; i < 3; ++i) host.RunFrame(0.02f);  // the sanitizers see a freed collider in use
        EXPECT_EQ(host.LiveObjectCount(), viaParent ? 1u : 2u);
    }
}

// Destroyed while its parent was off, an object whose OnDestroyed switched the parent back on came
// alive with it: its behaviour rejoined the per-frame lists and was called after its memory was freed.
TEST(DestroyOrderingTest, SwitchingOnTheParentFromTheChildsDestructionLeavesTheChildOff) {
    for (bool atEnd : {false, true}) {
        Host host;
        auto& parent = host.CreateObject("parent");
        auto& child = host.CreateObject("child", &parent.GetTransform());
        auto& hook = child.Add<Hook>();
        child.Add<SphereCollider>().isTrigger = true;
        host.CreateObject("other").Add<SphereCollider>().isTrigger = true;
        host.RunFrame(0.02f);
        parent.SetActive(false);
        bool childOn = false;
        hook.onDestroyed = [&](Hook& self) {
            parent.SetActive(true);
            childOn = self.Owner().ActiveInHierarchy();
        };
        const Ref<SceneObject> ref(&child);
        if (atEnd)
            host.DestroyAtEndOfFrame(child);
        else
            host.Destroy(child);
        host.RunFrame(0.02f);  // the child is freed at its end
        EXPECT_FALSE(childOn) << atEnd;
        EXPECT_FALSE(ref) << atEnd;
        for (int i = 0; i < 2; ++i) host.RunFrame(0.02f);  // a freed behaviour still listed is called here
        EXPECT_TRUE(parent.ActiveInHierarchy()) << atEnd;
        EXPECT_TRUE(parent.GetTransform().Children().empty()) << atEnd;
        EXPECT_EQ(host.LiveObjectCount(), 2u) << atEnd;
    }
}
