// Broad phase and ray cast costs of the host physics.
//
// ContactPass/N: N monsters walking down lanes, each a rigid body with two trigger hit boxes on the
// monster layer, with monster-monster contacts switched off in the layer matrix, a gate trigger
// across the lanes and a hit plane and ground under the whole field. The figure to watch is N = 2000
// (4,000 hit boxes): one contact pass that looks at everything again must stay well under a
// millisecond; standing still, the pass costs a small part of that.
// Raycast: a masked ray cast over 10,000 boxes on five layers, nearest hit and a 5-slot buffer, next
// to a rigid-body library's world ray test (as it comes, and in its precise mode) and its broad phase
// alone on the same boxes and rays. Before timing, every ray's nearest hit on each side is held to an
// exact double-precision answer: ours must match it, the peer's wrong rays are counted.
// TriggerStep: one physics step of 1,000 moving trigger hit boxes (500 monsters), the flame and the
// gate, next to the same library's broad phase and pair cache given the same motion, run at its
// defaults (fattened bounds and motion prediction) as its users run it; both report the begin events
// of one lap of the field, which must agree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(GK_HAVE_BULLET)
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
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

// Setting the layer matrix (to what it was) has the pass look at every collider and pair again, as if
// all had moved.
void BM_ContactPass(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        field.world->SetLayersCollide(kMonster, kMonster, false);
        benchmark::DoNotOptimize(field.world->FindContacts());
    }
    state.counters["colliders"] = static_cast<double>(field.world->ColliderCount());
    state.counters["overlaps"] = static_cast<double>(field.world->ContactCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContactPass)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// The same field standing still: the pass reads each collider's pose version and fields, no matrices.
void BM_ContactPassStill(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(field.world->FindContacts());
    state.counters["colliders"] = static_cast<double>(field.world->ColliderCount());
    state.counters["overlaps"] = static_cast<double>(field.world->ContactCount());
}
BENCHMARK(BM_ContactPassStill)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A whole physics step: bodies move, the pass runs, begun contacts are delivered (to nobody).
void BM_PhysicsStep(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.world->PhysicsStep(0.02f);
    state.counters["colliders"] = static_cast<double>(field.world->ColliderCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

// 10,000 unit boxes on five layers over a 100 x 5 x 100 field, drawn once so both sides and the
// reference see the same ones.
constexpr int kBoxes = 10000, kRays = 100;
constexpr float kRayLength = 100.0f;

struct BoxSet {
    std::vector<Vec3> centres;
    std::vector<int32_t> layers;
};

const BoxSet& Boxes() {
    static const BoxSet set = [] {
        BoxSet s;
        Random::InitState(42);
        for (int i = 0; i < kBoxes; ++i) {
            const float x = Random::Range(-50.0f, 50.0f), y = Random::Range(0.0f, 5.0f), z = Random::Range(0.0f, 100.0f);
            s.centres.push_back({x, y, z});
            s.layers.push_back(10 + i % 5);
        }
        return s;
    }();
    return set;
}

// Ray k of the fan swept down the field; the timed loops cast them in turn.
Ray FieldRay(int k) { return {{static_cast<float>(k % kRays) - 50.0f, 20, -10}, {0, -0.3f, 1}}; }
uint32_t LayerMask(int64_t layers) { return layers == 1 ? (1u << 10) : (0x1Fu << 10); }

// A nearest hit: the box's index in Boxes(), or -1 for none.
struct NearestHit {
    int box = -1;
    double distance = 0;
};

// The nearest box of the mask's layers on the ray, worked out in double precision by the slab test
// on every box: the answer both sides are held to.
NearestHit ExactNearest(const Ray& ray, double maxDistance, uint32_t layerMask) {
    const BoxSet& boxes = Boxes();
    const glm::dvec3 o(ray.origin), d = glm::normalize(glm::dvec3(ray.direction));
    NearestHit best;
    for (size_t b = 0; b < boxes.centres.size(); ++b) {
        if (!(layerMask & (1u << boxes.layers[b]))) continue;
        double enter = 0, leave = maxDistance;
        for (int a = 0; a < 3 && enter <= leave; ++a) {
            const double lo = static_cast<double>(boxes.centres[b][a]) - 0.5, hi = lo + 1.0;
            if (d[a] == 0) {
                if (o[a] < lo || o[a] > hi) leave = -1;
                continue;
            }
            double t0 = (lo - o[a]) / d[a], t1 = (hi - o[a]) / d[a];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        if (enter <= leave && (best.box < 0 || enter < best.distance)) best = {static_cast<int>(b), enter};
    }
    return best;
}

// Rays whose nearest hit is not the exact one: a miss where there is a hit, a hit where there is
// none, or a different box (two boxes the ray enters within kTie of each other are the same answer:
// single precision cannot order them). Apart from those, how far the hit distances are off.
constexpr double kTie = 1e-3;

struct RayCheck {
    int wrong = 0;
    double worstDistance = 0;  // over the rays that hit the right box
    std::string first;         // the first wrong ray, described
};

template <class Cast>
RayCheck CheckRays(uint32_t layerMask, Cast cast) {
    RayCheck check;
    for (int k = 0; k < kRays; ++k) {
        const NearestHit want = ExactNearest(FieldRay(k), kRayLength, layerMask);
        const NearestHit got = cast(k);
        const double off = std::abs(got.distance - want.distance);
        const bool right = want.box < 0 ? got.box < 0 : got.box >= 0 && (got.box == want.box || off <= kTie);
        if (right) {
            if (want.box >= 0) check.worstDistance = std::max(check.worstDistance, off);
            continue;
        }
        if (check.wrong++ == 0)
            check.first = "ray " + std::to_string(k) + ": box " + std::to_string(got.box) + " at " + std::to_string(got.distance) +
                          ", exact box " + std::to_string(want.box) + " at " + std::to_string(want.distance);
    }
    return check;
}

struct BoxField {
    std::unique_ptr<Host> host = std::make_unique<Host>();
    std::unordered_map<const Collider*, int> index;
    BoxField() {
        const BoxSet& boxes = Boxes();
        for (int i = 0; i < kBoxes; ++i) {
            auto& o = host->CreateObject("box");
            o.SetLayer(boxes.layers[static_cast<size_t>(i)]);
            o.GetTransform().SetPosition(boxes.centres[static_cast<size_t>(i)]);
            index[&o.Add<BoxCollider>()] = i;
        }
    }
};

// range(0): the layers the ray looks for, 1 (a fifth of the boxes) or 5 (all of them);
// range(1): the buffer size. Every ray's nearest hit is checked against the exact one first.
void BM_Raycast(benchmark::State& state) {
    BoxField field;
    const uint32_t mask = LayerMask(state.range(0));
    std::array<RaycastHit, 5> hits;
    const std::span<RaycastHit> buffer(hits.data(), static_cast<size_t>(state.range(1)));
    const RayCheck check = CheckRays(mask, [&](int k) {
        NearestHit h;
        if (Physics::Raycast(FieldRay(k), kRayLength, mask, buffer) > 0) h = {field.index.at(buffer[0].collider), buffer[0].distance};
        return h;
    });
    if (check.wrong > 0 || check.worstDistance > kTie) {
        state.SkipWithError(("nearest hit differs from the exact one on " + std::to_string(check.wrong) + " rays (" + check.first +
                             "); worst distance off by " + std::to_string(check.worstDistance))
                                .c_str());
        return;
    }
    int i = 0, total = 0;
    for (auto _ : state) total += Physics::Raycast(FieldRay(i++), kRayLength, mask, buffer);
    state.counters["hits/cast"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["wrong_rays"] = 0;
    state.counters["distance_error"] = check.worstDistance;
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
        o.setUserIndex(static_cast<int>(objects.size() - 1));
        world.addCollisionObject(&o, group, mask);
        return o;
    }
    ~PeerWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

// The boxes of BoxField, the layer as the filter group; an object's user index is its box.
struct PeerBoxField {
    PeerWorld peer;
    PeerBoxField() {
        const BoxSet& boxes = Boxes();
        peer.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        for (int i = 0; i < kBoxes; ++i) {
            const Vec3 c = boxes.centres[static_cast<size_t>(i)];
            peer.Add(*peer.shapes[0], {c.x, c.y, c.z}, 1 << (boxes.layers[static_cast<size_t>(i)] - 10), -1);
        }
        peer.world.updateAabbs();
        peer.broadphase.calculateOverlappingPairs(&peer.dispatcher);
    }
};

void PeerRay(int i, btVector3& from, btVector3& to) {
    const Ray r = FieldRay(i);
    const Vec3 d = glm::normalize(r.direction) * kRayLength;
    from = {r.origin.x, r.origin.y, r.origin.z};
    to = from + btVector3(d.x, d.y, d.z);
}

// range(0): the layers, as for BM_Raycast; range(1): 0 for the world ray test as it comes (its fast,
// approximate convex cast), 1 for its precise mode (the GJK convex cast). Rays whose nearest hit
// is not the exact one are counted, not refused: they are the peer's answer.
void BM_RaycastPeerWorld(benchmark::State& state) {
    PeerBoxField field;
    const int mask = state.range(0) == 1 ? 1 : 0x1F;
    const unsigned flags = state.range(1) ? static_cast<unsigned>(btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest) : 0u;
    auto cast = [&](int k) {
        btVector3 from, to;
        PeerRay(k, from, to);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        hit.m_collisionFilterMask = mask;
        hit.m_flags = flags;
        field.peer.world.rayTest(from, to, hit);
        return hit;
    };
    const RayCheck check = CheckRays(LayerMask(state.range(0)), [&](int k) {
        const auto hit = cast(k);
        NearestHit h;
        if (hit.hasHit()) h = {hit.m_collisionObject->getUserIndex(), static_cast<double>(hit.m_closestHitFraction) * kRayLength};
        return h;
    });
    int i = 0, total = 0;
    for (auto _ : state) total += cast(i++).hasHit();
    state.counters["hits/cast"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    state.counters["wrong_rays"] = check.wrong;
    state.counters["distance_error"] = check.worstDistance;
    if (check.wrong > 0) state.SetLabel(check.first);
}
BENCHMARK(BM_RaycastPeerWorld)->Args({1, 0})->Args({1, 1})->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMicrosecond);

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
        // The broad phase keeps its default margin and motion prediction: fattened bounds begin a pair
        // a little before the boxes meet, but once per meeting, as exact bounds do.
        peer.broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&begins);
        auto box = [&](Vec3 size) {
            peer.shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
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
