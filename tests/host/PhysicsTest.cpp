#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/BoxCollider.h"
#include "host/Canvas.h"
#include "host/CapsuleCollider.h"
#include "host/Host.h"
#include "host/Physics.h"
#include "host/PhysicsWorld.h"
#include "host/PlaneCollider.h"
#include "host/Random.h"
#include "host/RigidBody.h"
#include "host/SphereCollider.h"
#include "host/UISystem.h"

using namespace host;

namespace {

std::vector<std::string>* g_contacts = nullptr;

// Records "<own object>:<other collider's object>" for every contact it hears.
class ContactLog : public Behaviour {
    HOST_COMPONENT(ContactLog)
public:
    void OnContactBegin(Collider& other) override {
        if (g_contacts) g_contacts->push_back(Name() + ":" + other.Name());
    }
};

// Switches the other collider's object off when a contact begins.
class Stomper : public Behaviour {
    HOST_COMPONENT(Stomper)
public:
    void OnContactBegin(Collider& other) override { other.Owner().SetActive(false); }
};

struct PhysicsTest : ::testing::Test {
    Host host;
    std::vector<std::string> contacts;
    void SetUp() override { g_contacts = &contacts; }
    void TearDown() override { g_contacts = nullptr; }

    SceneObject& Box(const std::string& name, Vec3 pos, int32_t layer, bool trigger = false, Vec3 size = Vec3(1)) {
        auto& o = host.CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(pos);
        auto& c = o.Add<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) host.RunFrame(host.FixedDeltaTime());
    }
};

}  // namespace

TEST_F(PhysicsTest, RaycastReportsNearestFirstWithinMaskDistanceAndBuffer) {
    // Created far to near so the order cannot come from creation.
    Box("far", {0, 0, 20}, 12);
    Box("c", {0, 0, 15}, 10);
    Box("b", {0, 0, 10}, 11);
    Box("a", {0, 0, 5}, 10);
    Box("aside", {3, 0, 10}, 10);
    const Ray ray{{0, 0, 0}, {0, 0, 2}};  // direction need not be unit
    std::array<RaycastHit, 8> hits;

    ASSERT_EQ(Physics::Raycast(ray, 100, Physics::AllLayers, hits), 4);
    const char* names[] = {"a", "b", "c", "far"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[i].collider->Name(), names[i]);
        EXPECT_FLOAT_EQ(hits[i].distance, 4.5f + 5.0f * i);
        EXPECT_FLOAT_EQ(hits[i].point.z, 4.5f + 5.0f * i);
        EXPECT_EQ(hits[i].normal, Vec3(0, 0, -1));
    }

    struct Case {
        float maxDistance;
        uint32_t mask;
        size_t buffer;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {100, 1u << 10, 8, {"a", "c"}},
        {100, (1u << 10) | (1u << 12), 8, {"a", "c", "far"}},
        {100, 1u << 13, 8, {}},
        {12, Physics::AllLayers, 8, {"a", "b"}},
        {4.4f, Physics::AllLayers, 8, {}},
        {100, Physics::AllLayers, 2, {"a", "b"}},  // a full buffer keeps the nearest
        {100, 1u << 10, 1, {"a"}},
        {100, Physics::AllLayers, 0, {}},
        {0, Physics::AllLayers, 8, {}},
    };
    for (const Case& c : cases) {
        hits.fill(RaycastHit{});
        const int n = Physics::Raycast(ray, c.maxDistance, c.mask, std::span(hits.data(), c.buffer));
        std::vector<std::string> got;
        for (int i = 0; i < n; ++i) got.push_back(hits[i].collider->Name());
        EXPECT_EQ(got, c.expected) << "max " << c.maxDistance << " mask " << c.mask << " buffer " << c.buffer;
    }
    EXPECT_EQ(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, 100, Physics::AllLayers, hits), 0);
}

TEST_F(PhysicsTest, RaycastSkipsSwitchedOffCollidersTriggersOnRequestAndTheOneItStartsIn) {
    auto& a = Box("a", {0, 0, 5}, 0);
    auto& b = Box("b", {0, 0, 10}, 0, true);
    Box("c", {0, 0, 15}, 0);
    Box("around", {0, 0, 0}, 0, false, Vec3(2));
    std::array<RaycastHit, 8> hits;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(Physics::Raycast(ray, 100, Physics::AllLayers, hits), 3);
    EXPECT_EQ(Physics::Raycast(ray, 100, Physics::AllLayers, hits, false), 2);
    a.SetLayer(13);  // a layer change is seen by the next cast
    ASSERT_EQ(Physics::Raycast(ray, 100, 1u << 13, hits), 1);
    EXPECT_EQ(hits[0].collider->Name(), "a");
    a.SetActive(false);
    b.Get<BoxCollider>()->SetEnabled(false);
    ASSERT_EQ(Physics::Raycast(ray, 100, Physics::AllLayers, hits), 1);
    EXPECT_EQ(hits[0].collider->Name(), "c");
}

TEST_F(PhysicsTest, EachShapeReportsItsEntryPointAndNormal) {
    auto& sphere = host.CreateObject("sphere");
    sphere.GetTransform().SetPosition({0, 0, 10});
    sphere.GetTransform().SetLocalScale({1, 3, 1});  // the largest scale sets the radius
    sphere.Add<SphereCollider>().radius = 1;

    auto& capsule = host.CreateObject("capsule");
    capsule.GetTransform().SetPosition({10, 0, 0});
    auto& cap = capsule.Add<CapsuleCollider>();
    cap.radius = 0.5f;
    cap.height = 4;

    auto& turned = host.CreateObject("turned");
    turned.GetTransform().SetPosition({0, 0, -10});
    turned.GetTransform().SetEulerDegrees({0, 45, 0});
    turned.Add<BoxCollider>().size = Vec3(2);

    auto& plane = host.CreateObject("plane");
    plane.GetTransform().SetPosition({0, -5, 0});
    plane.Add<PlaneCollider>().size = {100, 100};

    struct Case {
        Ray ray;
        const char* name;
        float distance;
        Vec3 normal;
    };
    const float diag = std::sqrt(2.0f);
    const Case cases[] = {
        {{{0, 0, 0}, {0, 0, 1}}, "sphere", 7, {0, 0, -1}},
        {{{0, 1.5f, 0}, {1, 0, 0}}, "capsule", 9.5f, {-1, 0, 0}},  // side of the cylinder
        {{{10, 10, 0}, {0, -1, 0}}, "capsule", 8, {0, 1, 0}},      // top cap: 0 + (2 - 0.5) + 0.5
        // Half a unit to the right of the edge the turned cube shows the ray: its forward face.
        {{{0.5f, 0, 0}, {0, 0, -1}}, "turned", 10 - (diag - 0.5f), glm::normalize(Vec3(1, 0, 1))},
        {{{3, 0, 3}, {0, -1, 0}}, "plane", 5, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, hit, 100)) << c.name;
        EXPECT_EQ(hit.collider->Name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f) << c.name;
    }
}

TEST_F(PhysicsTest, BodiesMoveByVelocityAtEachPhysicsStep) {
    auto& o = host.CreateObject("walker");
    auto& body = o.Add<RigidBody>();
    body.velocity = {-2, 0, 0};
    host.RunFrame(0.1f);  // five steps of 0.02
    EXPECT_NEAR(o.GetTransform().Position().x, -0.2f, 1e-5f);
    body.isKinematic = true;
    host.RunFrame(0.1f);
    EXPECT_NEAR(o.GetTransform().Position().x, -0.2f, 1e-5f);
}

TEST_F(PhysicsTest, ContactBeginsOnceAndReachesTheBodysObjectAndTheTrigger) {
    auto& gate = Box("gate", {0, 0, 0}, 11, true);
    gate.Add<ContactLog>();
    auto& monster = host.CreateObject("monster");
    monster.GetTransform().SetPosition({3, 0, 0});
    monster.Add<ContactLog>();
    monster.Add<RigidBody>().velocity = {-10, 0, 0};
    auto& hitBox = host.CreateObject("hitbox", &monster.GetTransform());
    hitBox.SetLayer(10);
    hitBox.Add<BoxCollider>();
    hitBox.Add<ContactLog>();

    Step(10);  // the monster walks into the gate and on through it
    std::sort(contacts.begin(), contacts.end());
    EXPECT_EQ(contacts, (std::vector<std::string>{"gate:hitbox", "hitbox:gate", "monster:gate"}));
}

TEST_F(PhysicsTest, ABodyOnTheCollidersOwnObjectHearsTheContactOnce) {
    Box("gate", {0, 0, 0}, 11, true);
    auto& monster = Box("monster", {0, 0, 0}, 10);
    monster.Add<RigidBody>();
    monster.Add<ContactLog>();
    Step(3);
    EXPECT_EQ(contacts, (std::vector<std::string>{"monster:gate"}));
}

TEST_F(PhysicsTest, SwitchingOffAndOnBeginsContactsThatStillHold) {
    auto& flame = Box("flame", {0, 0, 0}, 0, true, Vec3(4));
    flame.Add<ContactLog>();
    Box("m1", {1, 0, 0}, 10);
    Box("m2", {-1, 0, 0}, 10);
    Step(3);
    EXPECT_EQ(contacts.size(), 2u);

    contacts.clear();
    flame.SetActive(false);  // off and at once on again, as the flamethrower does at each interval
    flame.SetActive(true);
    Step(3);
    EXPECT_EQ(contacts, (std::vector<std::string>{"flame:m1", "flame:m2"}));

    contacts.clear();
    flame.Get<BoxCollider>()->SetEnabled(false);
    Step();
    EXPECT_TRUE(contacts.empty());
    flame.Get<BoxCollider>()->SetEnabled(true);
    Step(2);
    EXPECT_EQ(contacts, (std::vector<std::string>{"flame:m1", "flame:m2"}));

    // A monster walking out and back in begins again too.
    contacts.clear();
    auto* m1 = host.FindObject("m1");
    m1->GetTransform().SetPosition({10, 0, 0});
    Step();
    m1->GetTransform().SetPosition({1, 0, 0});
    Step();
    EXPECT_EQ(contacts, (std::vector<std::string>{"flame:m1"}));
}

TEST_F(PhysicsTest, LayerMatrixAndSolidPairsReportNothing) {
    Physics::SetLayersCollide(10, 10, false);
    Box("m1", {0, 0, 0}, 10, true).Add<ContactLog>();
    Box("m2", {0.5f, 0, 0}, 10, true).Add<ContactLog>();
    Box("solid1", {20, 0, 0}, 0).Add<ContactLog>();
    Box("solid2", {20.5f, 0, 0}, 0).Add<ContactLog>();
    Box("gate", {0.2f, 0, 0}, 11, true);
    Step(2);
    std::sort(contacts.begin(), contacts.end());
    EXPECT_EQ(contacts, (std::vector<std::string>{"m1:gate", "m2:gate"}));
    EXPECT_FALSE(Physics::LayersCollide(10, 10));
    EXPECT_TRUE(Physics::LayersCollide(10, 11));
    host.LoadScene("next", [](Host&) {});
    EXPECT_TRUE(Physics::LayersCollide(10, 10));
}

TEST_F(PhysicsTest, AHandlerSwitchingTheOtherSideOffEndsThatContact) {
    auto& trap = Box("trap", {0, 0, 0}, 0, true, Vec3(4));
    trap.Add<Stomper>();
    auto& victim = Box("victim", {0, 0, 0}, 0);
    victim.Add<ContactLog>();
    auto& other = Box("other", {1, 0, 0}, 0);
    other.Add<ContactLog>();
    Step();
    EXPECT_FALSE(victim.ActiveSelf());
    EXPECT_FALSE(other.ActiveSelf());
    EXPECT_TRUE(contacts.empty());  // switched off before their side was told
    host.Destroy(trap);
    victim.SetActive(true);
    Step();
    EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsTest, BroadPhaseFindsExactlyTheOverlapsABruteForceFinds) {
    // Mixed sizes, shapes and layers, a large plane, and a cell size set small so most colliders
    // span several cells; the pass must match checking every pair.
    Random::InitState(7);
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        auto& o = host.CreateObject("c" + std::to_string(i));
        o.SetLayer(Random::Range(0, 3));
        o.GetTransform().SetPosition({Random::Range(-10.0f, 10.0f), Random::Range(-2.0f, 2.0f), Random::Range(-10.0f, 10.0f)});
        o.GetTransform().SetEulerDegrees({0, Random::Range(0.0f, 360.0f), 0});
        Collider* c;
        switch (i % 3) {
            case 0: c = &o.Add<BoxCollider>(); static_cast<BoxCollider*>(c)->size = Vec3(Random::Range(0.2f, 3.0f)); break;
            case 1: c = &o.Add<SphereCollider>(); static_cast<SphereCollider*>(c)->radius = Random::Range(0.1f, 1.5f); break;
            default: c = &o.Add<CapsuleCollider>(); break;
        }
        c->isTrigger = Random::Range(0, 2) == 0;
        all.push_back(c);
    }
    for (int i = 0; i < 6; ++i) {  // two sparse layers
        auto& o = host.CreateObject("s" + std::to_string(i));
        o.SetLayer(4 + i % 2);
        o.GetTransform().SetPosition({Random::Range(-10.0f, 10.0f), 0, Random::Range(-10.0f, 10.0f)});
        auto& c = o.Add<BoxCollider>();
        c.size = Vec3(Random::Range(1.0f, 6.0f));
        c.isTrigger = i < 3;
        all.push_back(&c);
    }
    auto& ground = host.CreateObject("ground");
    all.push_back(&ground.Add<PlaneCollider>());
    static_cast<PlaneCollider*>(all.back())->size = {40, 40};
    all.back()->isTrigger = true;
    Physics::SetLayersCollide(1, 2, false);

    size_t expected = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (!all[i]->isTrigger && !all[j]->isTrigger) continue;
            if (!Physics::LayersCollide(all[i]->Layer(), all[j]->Layer())) continue;
            expected += Shape::Overlap(all[i]->WorldShape(), all[j]->WorldShape());
        }
    auto& world = host.GetSystem<PhysicsWorld>();
    // fewPerLayer 0 sends every layer through the grid, 1000 pairs every layer directly, and 80 splits
    // them (layers 0..2 hold about 100 colliders each, the small layers 4 and 5 a few).
    for (int32_t few : {0, 80, 1000})
        for (float cell : {0.0f, 0.5f, 3.0f}) {
            world.GetSettings().cellSize = cell;
            world.GetSettings().fewPerLayer = few;
            world.FindContacts();
            EXPECT_EQ(world.ContactCount(), expected) << "cell " << cell << " few " << few;
        }
    EXPECT_GT(expected, 50u);
}

namespace {
// Every hit a ray has, nearest first, found by casting at each collider alone.
std::vector<RaycastHit> BruteHits(const std::vector<Collider*>& all, const Ray& ray, float maxDistance, uint32_t mask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : all) {
        RaycastHit h;
        if (c->ActiveAndEnabled() && ((mask >> c->Layer()) & 1u) && c->Raycast(ray, maxDistance, h))
            hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}
}  // namespace

TEST_F(PhysicsTest, RaycastFindsWhatCastingAtEveryColliderFinds) {
    // Mixed shapes and sizes, turned, on four layers, one huge plane; then some move, one by its
    // parent, and others switch off, with no physics step between: every cast must still match.
    Random::InitState(11);
    std::vector<Collider*> all;
    std::vector<SceneObject*> objects;
    auto& parent = host.CreateObject("parent");
    for (int i = 0; i < 400; ++i) {
        auto& o = host.CreateObject("c" + std::to_string(i), i % 10 == 0 ? &parent.GetTransform() : nullptr);
        o.SetLayer(Random::Range(0, 4));
        o.GetTransform().SetPosition({Random::Range(-30.0f, 30.0f), Random::Range(-3.0f, 3.0f), Random::Range(-30.0f, 30.0f)});
        o.GetTransform().SetEulerDegrees({Random::Range(0.0f, 90.0f), Random::Range(0.0f, 360.0f), 0});
        Collider* c;
        switch (i % 3) {
            case 0: c = &o.Add<BoxCollider>(); static_cast<BoxCollider*>(c)->size = Vec3(Random::Range(0.2f, 4.0f), 1, 1); break;
            case 1: c = &o.Add<SphereCollider>(); static_cast<SphereCollider*>(c)->radius = Random::Range(0.1f, 2.0f); break;
            default: c = &o.Add<CapsuleCollider>(); break;
        }
        all.push_back(c);
        objects.push_back(&o);
    }
    auto& ground = host.CreateObject("ground");
    ground.GetTransform().SetPosition({0, -4, 0});
    all.push_back(&ground.Add<PlaneCollider>());
    static_cast<PlaneCollider*>(all.back())->size = {200, 200};

    auto castAll = [&](const char* when) {
        std::array<RaycastHit, 6> hits;
        int checked = 0;
        for (int r = 0; r < 300; ++r) {
            const Vec3 from(Random::Range(-40.0f, 40.0f), Random::Range(-5.0f, 8.0f), Random::Range(-40.0f, 40.0f));
            const Vec3 to(Random::Range(-40.0f, 40.0f), Random::Range(-5.0f, 8.0f), Random::Range(-40.0f, 40.0f));
            // Every fifth ray runs along an axis, where the cell walk meets zero direction parts.
            const Vec3 dir = r % 5 == 0 ? Vec3(0, 0, to.z > from.z ? 1 : -1) : to - from;
            const Ray ray{from, dir};
            const float maxDistance = r % 3 == 0 ? 20.0f : 150.0f;
            const uint32_t mask = r % 4 == 0 ? Physics::AllLayers : (1u << (r % 4)) | 1u;
            const size_t size = 1 + static_cast<size_t>(r % 6);
            const int n = Physics::Raycast(ray, maxDistance, mask, std::span(hits.data(), size));
            const auto expected = BruteHits(all, ray, maxDistance, mask);
            ASSERT_EQ(n, static_cast<int>(std::min(size, expected.size()))) << when << " ray " << r;
            for (int i = 0; i < n; ++i) {
                EXPECT_NEAR(hits[i].distance, expected[i].distance, 1e-4f) << when << " ray " << r << " hit " << i;
                EXPECT_NEAR(glm::length(hits[i].point - expected[i].point), 0.0f, 1e-3f) << when << " ray " << r;
            }
            checked += n;
        }
        EXPECT_GT(checked, 150) << when;
    };
    castAll("at first");
    for (size_t i = 0; i < objects.size(); i += 7) objects[i]->GetTransform().Translate({Random::Range(-20.0f, 20.0f), 0, 5});
    parent.GetTransform().SetPosition({3, 1, -4});
    castAll("after moves");
    for (size_t i = 3; i < objects.size(); i += 11) objects[i]->SetActive(false);
    objects[5]->SetLayer(3);
    castAll("after switching off");
    // A size edited in place is read again by the next physics step.
    static_cast<BoxCollider*>(all[0])->size = Vec3(12);
    Step();
    castAll("after a resize and a step");
}

// A crowd walking by velocity from cell to cell of the ray grid, bunching up as the fast catch the
// slow (so cells overfill), with a few leaving the field: at every step the casts must match.
TEST_F(PhysicsTest, RaycastKeepsUpWithACrowdWalkingThroughTheGrid) {
    Random::InitState(5);
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        auto& body = host.CreateObject("walker" + std::to_string(i));
        body.GetTransform().SetPosition({Random::Range(0.0f, 40.0f), 0, 2.0f * static_cast<float>(i % 10)});
        // The first lanes converge on one spot; the last walk off past the others' ends.
        const float speed = i % 10 < 3 ? -Random::Range(5.0f, 40.0f) : i % 10 == 9 ? -120.0f : -Random::Range(1.0f, 4.0f);
        body.Add<RigidBody>().velocity = {speed, 0, 0};
        auto& hit = host.CreateObject("hitbox", &body.GetTransform());
        hit.SetLayer(1 + i % 2);
        hit.GetTransform().SetLocalPosition({0, 1, 0});
        auto& box = hit.Add<BoxCollider>();
        box.size = Vec3(0.8f, 2.0f, 0.8f);
        all.push_back(&box);
    }
    all.push_back(Box("post", {-5, 1, 9}, 1).Get<BoxCollider>());
    for (int step = 0; step < 40; ++step) {
        Step();
        for (int r = 0; r < 20; ++r) {
            const float z = static_cast<float>(r % 10) * 2.0f + (r < 10 ? 0.0f : 0.3f);
            const Ray ray{{60, 1.5f, z}, r % 3 == 0 ? Vec3(-1, 0, 0) : Vec3(-1, -0.02f, 0.01f)};
            const uint32_t mask = r % 2 ? 0x2u : 0x6u;
            std::array<RaycastHit, 3> hits;
            const int n = Physics::Raycast(ray, 200, mask, hits);
            const auto expected = BruteHits(all, ray, 200, mask);
            ASSERT_EQ(n, static_cast<int>(std::min<size_t>(3, expected.size()))) << "step " << step << " ray " << r;
            for (int i = 0; i < n; ++i) EXPECT_EQ(hits[i].collider, expected[i].collider) << "step " << step << " ray " << r;
        }
    }
}

namespace {
// Counts the calls of the frame points a system hears.
class TallySystem : public System {
public:
    using System::System;
    int Order() const override { return -5; }  // sorts in ahead of the physics
    int steps = 0, afterRoutines = 0;
    void PhysicsStep(float) override { ++steps; }
    void AfterRoutines(float) override { ++afterRoutines; }
};

// The first canvas of the scene, and a system of its own, made inside a contact handler.
class MakesSystems : public Behaviour {
    HOST_COMPONENT(MakesSystems)
public:
    void OnContactBegin(Collider&) override {
        Host& h = Owner().GetHost();
        h.CreateObject("ui").Add<Canvas>();
        h.GetSystem<TallySystem>();
    }
};
}  // namespace

namespace {
// Brings a crowd of colliders alive from its first contact: enough to make the world take more room.
class Spawner : public Behaviour {
    HOST_COMPONENT(Spawner)
public:
    bool spawned = false;
    void OnContactBegin(Collider& other) override {
        if (g_contacts) g_contacts->push_back(Name() + ":" + other.Name());
        if (spawned) return;
        spawned = true;
        Host& h = Owner().GetHost();
        for (int i = 0; i < 300; ++i) {
            auto& o = h.CreateObject("spawned");
            o.GetTransform().SetPosition({100.0f + static_cast<float>(i) * 3.0f, 0, 0});
            o.Add<BoxCollider>();
        }
    }
};
}  // namespace

// Contacts still waiting to be heard survive a handler that makes the world grow its buffers.
TEST_F(PhysicsTest, ContactsAfterAHandlerThatBringsCollidersAliveAreAllHeard) {
    Box("gate", {0, 0, 0}, 0, true, Vec3(4)).Add<Spawner>();
    for (int i = 0; i < 4; ++i) Box("m" + std::to_string(i), {-1.0f + 0.5f * static_cast<float>(i), 0, 0}, 0);
    Step();
    EXPECT_EQ(contacts.size(), 4u);
    for (const std::string& c : contacts) EXPECT_EQ(c.rfind("gate:m", 0), 0u) << c;
}

// Systems made while the host walks its systems join from the next phase: the physics that was
// walking steps once, and the new system first hears the frame's next point.
TEST_F(PhysicsTest, SystemMadeInAContactHandlerJoinsFromTheNextPhase) {
    Box("gate", {0, 0, 0}, 0, true).Add<MakesSystems>();
    auto& mover = Box("mover", {0.5f, 0, 0}, 0);
    mover.Add<RigidBody>().velocity = {1, 0, 0};
    ASSERT_EQ(host.FindSystem<UISystem>(), nullptr);
    Step();
    EXPECT_NEAR(mover.GetTransform().Position().x, 0.5f + host.FixedDeltaTime(), 1e-6f);
    auto* tally = host.FindSystem<TallySystem>();
    ASSERT_NE(tally, nullptr);
    ASSERT_NE(host.FindSystem<UISystem>(), nullptr);
    EXPECT_EQ(tally->steps, 0);
    EXPECT_EQ(tally->afterRoutines, 1);
    Step();
    EXPECT_EQ(tally->steps, 1);
}

// Rays grazing a far sphere keep their hit distance to within rounding of the exact one (worked in
// double from the same float inputs, along the ray's true unit direction).
TEST(ShapeTest, RayNearTangencyToAFarSphereHitsAtTheExactDistance) {
    const Vec3 centre(0.3f, -0.2f, 120.0f);
    const float r = 1.5f;
    const Shape s = Shape::Sphere(centre, r);
    double worst = 0;
    for (int i = 0; i < 200; ++i) {
        // Aim at a point off the centre by just under the radius, around the sphere's rim.
        const double angle = i * 0.0314, reach = r * (1.0 - std::pow(10.0, -1.0 - 4.0 * (i % 20) / 20.0));
        const Vec3 aim = centre + Vec3(static_cast<float>(reach * std::cos(angle)), static_cast<float>(reach * std::sin(angle)), 0);
        const Vec3 o(0.0f);
        const Vec3 n = glm::normalize(aim - o);
        float d;
        Vec3 normal;
        if (!s.Raycast(o, n, 1000, d, normal)) continue;
        const glm::dvec3 m = glm::dvec3(o) - glm::dvec3(centre), nd = glm::normalize(glm::dvec3(n));
        const double b = glm::dot(m, nd), cc = glm::dot(m, m) - double(r) * r;
        const double exact = -b - std::sqrt(b * b - cc);
        worst = std::max(worst, std::abs(d - exact));
    }
    EXPECT_LT(worst, 2e-4);
}

// Reshaping a live collider through its setters is seen by the very next ray cast, grown bounds
// included (the sphere reaches into cells the ray walks only once it has grown).
TEST_F(PhysicsTest, ColliderReshapedThroughItsSettersIsSeenByTheNextRayCast) {
    auto& box = *Box("box", {0, 0, 10}, 0).Get<BoxCollider>();
    auto& ball = host.CreateObject("ball");
    ball.GetTransform().SetPosition({3, 0, 5});
    auto& sphere = ball.Add<SphereCollider>();
    Box("far", {0, 0, 40}, 0);  // spreads the ray grid over the field
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100));
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
    box.SetSize(Vec3(3));
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100));
    EXPECT_FLOAT_EQ(hit.distance, 8.5f);
    box.SetCenter({0, 0, -2});
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100));
    EXPECT_FLOAT_EQ(hit.distance, 6.5f);
    sphere.SetRadius(4);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100));
    EXPECT_EQ(hit.collider, &sphere);
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(7.0f), 1e-4f);
}
