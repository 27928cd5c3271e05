// Broad phase and ray cast costs of the host physics.
//
// ContactPass/N: N monsters walking down lanes, each a rigid body with two trigger hit boxes on the
// monster layer, with monster-monster contacts switched off in the layer matrix, a gate trigger
// across the lanes and a hit plane and ground under the whole field. The figure to watch is N = 2000
// (4,000 hit boxes): one contact pass must stay well under a millisecond.
// Raycast: a masked ray cast over 10,000 boxes on five layers, nearest hit and a 5-slot buffer.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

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

}  // namespace

BENCHMARK_MAIN();
