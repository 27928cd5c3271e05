// Broad phase and ray cast costs of the host physics.
//
// ContactPass/N: N monsters walking down lanes, each a rigid body with two trigger hit boxes on the
// monster layer, with monster-monster contacts switched off in the layer matrix, a gate trigger
// across the lanes and a hit plane and ground under the whole field. The figure to watch is N = 2000
// (4,000 hit boxes): one contact pass must stay well under a millisecond.
// Raycast: a masked ray cast over 10,000 boxes on five layers, nearest hit and a 5-slot buffer, next
// to a rigid-body library's world ray test and its broad phase alone on the same boxes and rays.
// TriggerStep: one physics step of 1,000 moving trigger hit boxes (500 monsters), the flame and the
// gate, next to the same library's broad phase and pair cache given the same motion; both report the
// begin events of one lap of the field, which must agree.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#if defined(GK_HAVE_BULLET)
#include <btBulletCollisionCommon.h>
#endif

#include "host/BoxCollider.h"
#include "host/Host.h"
#include "host/Physics.h"
#include "host/PhysicsWorld.h"
#include "host/PlaneCollider.h"
#include "host/Random.h"
#include "host/RigidBody.h"

using namespace host;

namespace {
constexpr int32_t kMonster = 10, kCastle = 11, kPlaneHit = 12, kGround = 14;

struct Battlefield {
    std::unique_ptr<Host> host = std::make_unique<Host>();
    PhysicsWorld* world = nullptr;

    explicit Battlefield(int monsters) {
        Host& h = *host;
        world = &h.GetSystem<PhysicsWorld>();
        world->SetLayersCollide(kMonster, kMonster, false);
        world->SetLayersCollide(kMonster, kPlaneHit, false);
        world->SetLayersCollide(kMonster, kGround, false);
        const int lanes = 10;
        for (int i = 0; i < monsters; ++i) {
            auto& m = h.CreateObject("monster");
            m.GetTransform().SetPosition({2.0f + 1.2f * static_cast<float>(i / lanes), 0, 2.0f * static_cast<float>(i % lanes)});
            m.Add<RigidBody>().velocity = {-1.0f, 0, 0};
            for (int k = 0; k < 2; ++k) {
                auto& box = h.CreateObject(k ? "head" : "body", &m.GetTransform());
                box.SetLayer(kMonster);
                box.SetTag("Monster");
                box.GetTransform().SetLocalPosition({0, k ? 2.2f : 1.0f, 0});
                auto& c = box.Add<BoxCollider>();
                c.size = k ? Vec3(0.6f) : Vec3(1.0f, 2.0f, 1.0f);
                c.isTrigger = true;
            }
        }
        auto& gate = h.CreateObject("gate");
        gate.SetLayer(kCastle);
        gate.SetTag("Castle");
        gate.GetTransform().SetPosition({0, 1, 9});
        auto& g = gate.Add<BoxCollider>();
        g.size = {1, 3, 22};
        g.isTrigger = true;
        for (int32_t layer : {kPlaneHit, kGround}) {
            auto& p = h.CreateObject("plane");
            p.SetLayer(layer);
            p.Add<PlaneCollider>().size = {1000, 1000};
        }
    }
};

void BM_ContactPass(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(field.world->FindContacts());
    state.counters["colliders"] = static_cast<double>(field.world->ColliderCount());
    state.counters["overlaps"] = static_cast<double>(field.world->ContactCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContactPass)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// A whole physics step: bodies move, the pass runs, begun contacts are delivered (to nobody).
void BM_PhysicsStep(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.world->PhysicsStep(0.02f);
    state.counters["colliders"] = static_cast<double>(field.world->ColliderCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

struct BoxField {
    std::unique_ptr<Host> host = std::make_unique<Host>();
    BoxField() {
        Random::InitState(42);
        for (int i = 0; i < 10000; ++i) {
            auto& o = host->CreateObject("box");
            o.SetLayer(10 + i % 5);
            o.GetTransform().SetPosition({Random::Range(-50.0f, 50.0f), Random::Range(0.0f, 5.0f), Random::Range(0.0f, 100.0f)});
            o.Add<BoxCollider>();
        }
    }
};

// range(0): the layers the ray looks for, 1 (a fifth of the boxes) or 5 (all of them);
// range(1): the buffer size.
void BM_Raycast(benchmark::State& state) {
    BoxField field;
    const uint32_t mask = state.range(0) == 1 ? (1u << 10) : (0x1Fu << 10);
    std::array<RaycastHit, 5> hits;
    const std::span<RaycastHit> buffer(hits.data(), static_cast<size_t>(state.range(1)));
    int i = 0, total = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(i++ % 100) - 50.0f;
        const Ray ray{{x, 20, -10}, {0, -0.3f, 1}};
        total += Physics::Raycast(ray, 100, mask, buffer);
    }
    state.counters["hits/cast"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Args({1, 1})->Args({1, 5})->Args({5, 1})->Unit(benchmark::kMicrosecond);

// --- the same boxes and rays in the peer library ------------------------------------------------

#if defined(GK_HAVE_BULLET)
struct PeerWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    btCollisionObject& Add(btCollisionShape& shape, const btVector3& at, int group, int mask) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& o = *objects.back();
        o.setCollisionShape(&shape);
        o.getWorldTransform().setOrigin(at);
        world.addCollisionObject(&o, group, mask);
        return o;
    }
    ~PeerWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

// The boxes of BoxField, drawn from the same seed, the layer as the filter group.
struct PeerBoxField {
    PeerWorld peer;
    PeerBoxField() {
        Random::InitState(42);
        peer.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        for (int i = 0; i < 10000; ++i) {
            const float x = Random::Range(-50.0f, 50.0f), y = Random::Range(0.0f, 5.0f), z = Random::Range(0.0f, 100.0f);
            peer.Add(*peer.shapes[0], {x, y, z}, 1 << (i % 5), -1);
        }
        peer.world.updateAabbs();
        peer.broadphase.calculateOverlappingPairs(&peer.dispatcher);
    }
};

void PeerRay(int i, btVector3& from, btVector3& to) {
    const float x = static_cast<float>(i % 100) - 50.0f;
    const Vec3 d = glm::normalize(Vec3(0, -0.3f, 1)) * 100.0f;
    from = {x, 20, -10};
    to = from + btVector3(d.x, d.y, d.z);
}

void BM_RaycastPeerWorld(benchmark::State& state) {
    PeerBoxField field;
    const int mask = state.range(0) == 1 ? 1 : 0x1F;
    int i = 0, total = 0;
    for (auto _ : state) {
        btVector3 from, to;
        PeerRay(i++, from, to);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        hit.m_collisionFilterMask = mask;
        field.peer.world.rayTest(from, to, hit);
        total += hit.hasHit();
    }
    state.counters["hits/cast"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastPeerWorld)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// The broad phase only: every box whose bounds the ray crosses, on the mask's layers.
struct ProxyCounter : btBroadphaseRayCallback {
    int mask = 0, found = 0;
    bool process(const btBroadphaseProxy* proxy) override {
        found += (proxy->m_collisionFilterGroup & mask) != 0;
        return true;
    }
};

void BM_RaycastPeerBroadphase(benchmark::State& state) {
    PeerBoxField field;
    int i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        btVector3 from, to;
        PeerRay(i++, from, to);
        ProxyCounter cb;
        cb.mask = state.range(0) == 1 ? 1 : 0x1F;
        btVector3 dir = (to - from).normalized();
        for (int k = 0; k < 3; ++k) {
            cb.m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
            cb.m_signs[k] = cb.m_rayDirectionInverse[k] < 0;
        }
        cb.m_lambda_max = dir.dot(to - from);
        field.peer.broadphase.rayTest(from, to, cb);
        found += cb.found;
    }
    state.counters["boxes/cast"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastPeerBroadphase)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);
#endif

// --- trigger contacts of moving hit boxes --------------------------------------------------------

// 500 monsters in ten lanes walk towards the gate and wrap round to the back of the field, so every
// lap meets the gate and a flame standing over four lanes once per monster.
constexpr int kWalkers = 500, kLanes = 10, kFlame = 15;
constexpr float kStep = 0.02f, kSpeed = 1.0f, kBack = -4.0f, kLap = 60.0f;
constexpr int kLapSteps = static_cast<int>(kLap / (kSpeed * kStep));

float StartX(int i) { return 2.0f + 1.2f * static_cast<float>(i / kLanes); }
float LaneZ(int i) { return 2.0f * static_cast<float>(i % kLanes); }
float Walk(float x) {
    x -= kSpeed * kStep;
    return x < kBack ? x + kLap : x;
}
const Vec3 kBodySize(1.0f, 2.0f, 1.0f), kHeadSize(0.6f), kGateAt(0, 1, 9), kGateSize(1, 3, 22);
const Vec3 kFlameAt(20, 1, 3), kFlameSize(2, 2, 7);

struct Walkers {
    std::unique_ptr<Host> host = std::make_unique<Host>();
    PhysicsWorld* world = nullptr;
    std::vector<Transform*> roots;
    std::vector<float> x;

    Walkers() {
        Host& h = *host;
        world = &h.GetSystem<PhysicsWorld>();
        for (int32_t l : {kMonster, kFlame}) {
            world->SetLayersCollide(l, kPlaneHit, false);
            world->SetLayersCollide(l, kGround, false);
        }
        world->SetLayersCollide(kMonster, kMonster, false);
        for (int i = 0; i < kWalkers; ++i) {
            auto& m = h.CreateObject("monster");
            m.GetTransform().SetPosition({StartX(i), 0, LaneZ(i)});
            m.Add<RigidBody>().isKinematic = true;
            for (int k = 0; k < 2; ++k) {
                auto& box = h.CreateObject(k ? "head" : "body", &m.GetTransform());
                box.SetLayer(kMonster);
                box.GetTransform().SetLocalPosition({0, k ? 2.2f : 1.0f, 0});
                auto& c = box.Add<BoxCollider>();
                c.size = k ? kHeadSize : kBodySize;
                c.isTrigger = true;
            }
            roots.push_back(&m.GetTransform());
            x.push_back(StartX(i));
        }
        auto trigger = [&](const char* name, int32_t layer, Vec3 at, Vec3 size) {
            auto& o = h.CreateObject(name);
            o.SetLayer(layer);
            o.GetTransform().SetPosition(at);
            auto& c = o.Add<BoxCollider>();
            c.size = size;
            c.isTrigger = true;
        };
        trigger("gate", kCastle, kGateAt, kGateSize);
        trigger("flame", kFlame, kFlameAt, kFlameSize);
        for (int32_t layer : {kPlaneHit, kGround}) {
            auto& p = h.CreateObject("plane");
            p.SetLayer(layer);
            p.Add<PlaneCollider>().size = {1000, 1000};
        }
        world->FindContacts();  // the overlaps of the starting positions are not part of a lap
    }
    size_t Step() {
        for (size_t i = 0; i < roots.size(); ++i) {
            x[i] = Walk(x[i]);
            roots[i]->SetPosition({x[i], 0, LaneZ(static_cast<int>(i))});
        }
        const size_t began = world->FindContacts();
        world->DeliverContacts();
        return began;
    }
};

void BM_TriggerStep(benchmark::State& state) {
    Walkers w;
    size_t lap = 0;
    for (int s = 0; s < kLapSteps; ++s) lap += w.Step();
    for (auto _ : state) benchmark::DoNotOptimize(w.Step());
    state.counters["begins/lap"] = static_cast<double>(lap);
    state.counters["ns/collider"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kWalkers,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);

#if defined(GK_HAVE_BULLET)
// Counts the pairs the cache takes in: the peer's begin events.
struct BeginCounter : btOverlappingPairCallback {
    size_t began = 0;
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override {
        ++began;
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*, btDispatcher*) override { return nullptr; }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

struct PeerWalkers {
    PeerWorld peer;
    BeginCounter begins;
    std::vector<btCollisionObject*> boxes;  // body, head, body, head...
    std::vector<float> x;

    static int Mask(int32_t layer) {
        int m = 0xFFFF;
        if (layer == kMonster || layer == kFlame) m &= ~((1 << (kPlaneHit - 10)) | (1 << (kGround - 10)));
        if (layer == kMonster) m &= ~(1 << (kMonster - 10));
        if (layer == kPlaneHit || layer == kGround) m &= ~((1 << (kMonster - 10)) | (1 << (kFlame - 10)));
        return m;
    }
    PeerWalkers() {
        // Exact bounds: no fattening or motion prediction, so pairs begin when the boxes meet.
        gDbvtMargin = 0;
        peer.broadphase.m_prediction = 0;
        peer.broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&begins);
        auto box = [&](Vec3 size) {
            peer.shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
            peer.shapes.back()->setMargin(0);
            return peer.shapes.back().get();
        };
        btCollisionShape* body = box(kBodySize);
        btCollisionShape* head = box(kHeadSize);
        const int g = 1 << (kMonster - 10);
        for (int i = 0; i < kWalkers; ++i) {
            boxes.push_back(&peer.Add(*body, {StartX(i), 1.0f, LaneZ(i)}, g, Mask(kMonster)));
            boxes.push_back(&peer.Add(*head, {StartX(i), 2.2f, LaneZ(i)}, g, Mask(kMonster)));
            x.push_back(StartX(i));
        }
        peer.Add(*box(kGateSize), {kGateAt.x, kGateAt.y, kGateAt.z}, 1 << (kCastle - 10), Mask(kCastle));
        peer.Add(*box(kFlameSize), {kFlameAt.x, kFlameAt.y, kFlameAt.z}, 1 << (kFlame - 10), Mask(kFlame));
        for (int32_t layer : {kPlaneHit, kGround})
            peer.Add(*box({1000, 0, 1000}), {0, 0, 0}, 1 << (layer - 10), Mask(layer));
        for (auto& o : peer.objects) {
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            peer.broadphase.setAabb(o->getBroadphaseHandle(), lo, hi, &peer.dispatcher);
        }
        peer.broadphase.calculateOverlappingPairs(&peer.dispatcher);
        begins.began = 0;
    }
    ~PeerWalkers() { gDbvtMargin = 0.05f; }
    size_t Step() {
        const size_t before = begins.began;
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = Walk(x[i]);
            for (int k = 0; k < 2; ++k) {
                btCollisionObject& o = *boxes[2 * i + k];
                o.getWorldTransform().setOrigin({x[i], k ? 2.2f : 1.0f, LaneZ(static_cast<int>(i))});
                btVector3 lo, hi;
                o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
                peer.broadphase.setAabb(o.getBroadphaseHandle(), lo, hi, &peer.dispatcher);
            }
        }
        peer.broadphase.calculateOverlappingPairs(&peer.dispatcher);
        return begins.began - before;
    }
};

void BM_TriggerStepPeer(benchmark::State& state) {
    PeerWalkers w;
    size_t lap = 0;
    for (int s = 0; s < kLapSteps; ++s) lap += w.Step();
    for (auto _ : state) benchmark::DoNotOptimize(w.Step());
    state.counters["begins/lap"] = static_cast<double>(lap);
    state.counters["ns/collider"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kWalkers,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriggerStepPeer)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
