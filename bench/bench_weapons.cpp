// Weapons: one physics step of a held knife (the following cast pair, the trail cast and the monster
// cast) over a field of N monster hit boxes, the pointer held still on open ground, next to the same
// frame with the knife put away. "allocs/step" counts heap allocations inside the timed loop (global
// operator new is replaced in this binary); the weapon's own share, the difference between the two,
// must be 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "game/combat/Monster.h"
#include "game/combat/PathHit.h"
#include "game/combat/weapons/Knife.h"
#include "host/BoxCollider.h"
#include "host/Camera.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/PlaneCollider.h"
#include "host/Pointer.h"
#include "host/Screen.h"

#include "AllocationCounter.h"

namespace {

struct Field {
    host::Host host;
    Knife* knife = nullptr;
    explicit Field(int monsters) {
        host::Screen::SetSize(1000, 1000);
        auto& cam = host.CreateObject("camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 30, 0});
        cam.GetTransform().SetEulerDegrees({90, 0, 0});
        auto& c = cam.Add<host::Camera>();
        c.orthographic = true;
        c.orthographicSize = 10;
        auto& plane = host.CreateObject("hit plane");
        plane.SetLayer(12);
        plane.Add<host::PlaneCollider>().size = {40, 40};
        for (int i = 0; i < monsters; ++i) {
            auto& root = host.CreateObject("monster");
            root.GetTransform().SetPosition({-8.0f + static_cast<float>(i % 16), 0, 2.0f + static_cast<float>(i / 16) * 0.5f});
            auto& m = root.Add<Monster>();
            auto& box = host.CreateObject("hitbox", &root.GetTransform());
            box.SetLayer(10);
            box.SetTag("Monster");
            auto& bc = box.Add<host::BoxCollider>();
            bc.size = {0.4f, 2, 0.4f};
            auto& ph = box.Add<PathHit>();
            ph.collider = &bc;
            ph.monster = &m;
        }
        auto& k = host.CreateObject("knife");
        knife = &k.Add<Knife>();
        knife->tran_weapon = &k.GetTransform();
        knife->SetInfor(WeaponIndi{WeaponType::Army_Knife, 1, 0, 10, 0.1f}, nullptr);
        // Held still on open ground: no strike, and after the first steps no turn.
        const host::Vec3 p = c.WorldToScreenPoint({0, 0, -6});
        host::Pointer::FeedDown({p.x, p.y});
        for (int i = 0; i < 10; ++i) host.RunFrame(0.02f);
    }
};

void BM_KnifeHeldStep(benchmark::State& state) {
    host::LogCapture quiet;
    Field f(static_cast<int>(state.range(0)));
    const size_t before = g_allocations;
    for (auto _ : state) f.host.RunFrame(0.02f);  // one physics step a frame
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
    if (!f.knife->isAtk) state.SkipWithError("the knife is not held");
}
BENCHMARK(BM_KnifeHeldStep)->Arg(16)->Arg(64)->Arg(256);

// The same field and frame with the knife put away: what the host's frame costs by itself.
void BM_FieldStepWithoutWeapon(benchmark::State& state) {
    host::LogCapture quiet;
    Field f(static_cast<int>(state.range(0)));
    f.knife->Off();
    const size_t before = g_allocations;
    for (auto _ : state) f.host.RunFrame(0.02f);
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FieldStepWithoutWeapon)->Arg(16)->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
