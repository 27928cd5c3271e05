/*
 * Checks what Instantiate makes of a template: plain values are copied, references within the
 * template's hierarchy lead to the clone's own parts, and references to outside objects stay as
 * they are. Holder carries one reference of each kind and counts its wakes. The last test covers
 * messages sent by name to one object or to its whole hierarchy.
 */
#include <gtest/gtest.h>

#include "host/Host.h"

using namespace host;

namespace {
class Holder : public Behaviour {
    HOST_COMPONENT(Holder)
public:
    Ref<Transform> inside;
    Ref<SceneObject> outside;
    std::vector<Ref<Holder>> peers;
    int value = 0;
    int wakes = 0;
    void OnWake() override { ++wakes; }
    // Hands every reference to the visitor, the list as a whole, while value and wakes are plain
    // data and stay out.
    void VisitReferences(ReferenceVisitor& v) override {
        v(inside);
        v(outside);
        v(peers);
    }
};
}  // namespace

TEST(CloneTest, CloneCopiesComponentsAndRemapsReferencesInsideTheHierarchy) {
    Host host;
    auto& world = host.CreateObject("world");
    auto& tmpl = host.CreateTemplate("Monster");
    auto& head = host.CreateObject("Head", &tmpl.GetTransform());
    head.GetTransform().SetLocalPosition({0, 2, 0});
    auto& h = tmpl.Add<Holder>();
    h.value = 7;
    h.inside = &head.GetTransform();
    h.outside = &world;
    auto& headHolder = head.Add<Holder>();
    // The list holds the Holder itself and the one on its child, so remapping is tested for a
    // self-reference and for order.
    h.peers = {&h, &headHolder};
    EXPECT_EQ(h.wakes, 0);  // templates never wake

    auto& clone = host.Instantiate(tmpl, Vec3(5, 0, 0), kIdentity);
    auto* ch = clone.Get<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->value, 7);
    // The template's count is 0, so 1 means the clone woke exactly once.
    EXPECT_EQ(ch->wakes, 1);
    Transform* cloneHead = clone.GetTransform().Find("Head");
    ASSERT_NE(cloneHead, nullptr);
    EXPECT_EQ(ch->inside.Get(), cloneHead);
    EXPECT_EQ(ch->outside.Get(), &world);
    ASSERT_EQ(ch->peers.size(), 2u);
    EXPECT_EQ(ch->peers[0].Get(), ch);
    EXPECT_EQ(ch->peers[1].Get(), cloneHead->Owner().Get<Holder>());
    // The head's local (0, 2, 0) under a root placed at (5, 0, 0) gives (5, 2, 0).
    EXPECT_NEAR(cloneHead->Position().x, 5.0f, 1e-6f);
    EXPECT_NEAR(cloneHead->Position().y, 2.0f, 1e-6f);
    EXPECT_FALSE(clone.IsTemplate());
    // The clone's root and head; the template's own two Holders must not be found.
    EXPECT_EQ(host.FindObjectsOfType<Holder>().size(), 2u);
}

TEST(CloneTest, InactiveCloneWakesOnFirstActivation) {
    Host host;
    auto& tmpl = host.CreateTemplate("T");
    tmpl.Add<Holder>();
    tmpl.SetActive(false);
    auto& clone = host.Instantiate(tmpl);
    // The clone takes over the template's inactive state, so waking waits for SetActive.
    EXPECT_EQ(clone.Get<Holder>()->wakes, 0);
    clone.SetActive(true);
    EXPECT_EQ(clone.Get<Holder>()->wakes, 1);
}

TEST(CloneTest, MessagesReachBehavioursByName) {
    struct Listener : Behaviour {
        HOST_COMPONENT(Listener)
    public:
        std::vector<std::string> got;
        void OnMessage(std::string_view m) override { got.emplace_back(m); }
    };
    Host host;
    auto& root = host.CreateObject("root");
    auto& child = host.CreateObject("child", &root.GetTransform());
    auto& a = root.Add<Listener>();
    auto& b = child.Add<Listener>();
    root.SendMessage("OnFastInstantiate");
    root.BroadcastMessage("OnFastDestroy");
    // SendMessage stays on the root, while BroadcastMessage reaches the root and its child.
    EXPECT_EQ(a.got, (std::vector<std::string>{"OnFastInstantiate", "OnFastDestroy"}));
    EXPECT_EQ(b.got, (std::vector<std::string>{"OnFastDestroy"}));
}
