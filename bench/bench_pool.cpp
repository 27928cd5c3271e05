// Pools: one take-out and put-back cycle on a warm pool, next to cloning and destroying the same
// template. "allocs/cycle" counts heap allocations inside the timed loop (global operator new is
// replaced in this binary); a warm pool must show 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "core/pool/FastPoolManager.h"
#include "core/pool/IFastPoolItem.h"
#include "host/Host.h"
#include "host/Log.h"

#include "AllocationCounter.h"

namespace {

using namespace host;
using namespace Kestrel::Core::Runtime::Pool;

// A pooled object of a typical shape: a behaviour hearing both notification kinds, and a child.
class Pooled : public Behaviour, public IFastPoolItem {
    HOST_COMPONENT(Pooled)
public:
    int heard = 0;
    void OnMessage(std::string_view) override { ++heard; }
    void OnFastInstantiate() override { ++heard; }
    void OnFastDestroy() override { ++heard; }
};

struct Scene {
    Host host;
    SceneObject* tmpl = nullptr;
    Transform* lane = nullptr;
    Scene() {
        host.LoadScene("bench", [](Host& h) { h.CreateObject("Pools").Add<FastPoolManager>(); });
        tmpl = &host.CreateTemplate("Monster");
        tmpl->Add<Pooled>();
        host.CreateObject("HitBox", &tmpl->GetTransform()).Add<Pooled>();
        lane = &host.CreateObject("Lane").GetTransform();
    }
};

void BM_PoolCycle(benchmark::State& state) {
    Scene s;
    auto pool = FastPoolManager::CreatePool(s.tmpl, true, 8, 0);
    pool->NotificationType = static_cast<PoolItemNotificationType>(state.range(0));
    pool->ParentOnCache = state.range(1) != 0;
    // Warm: one full cycle so every container has reached its size.
    pool->FastDestroy(pool->FastInstantiate({1, 0, 2}, kIdentity, s.lane));
    const size_t before = g_allocations;
    for (auto _ : state) {
        SceneObject* o = pool->FastInstantiate({1, 0, 2}, kIdentity, s.lane);
        benchmark::DoNotOptimize(o);
        pool->FastDestroy(o);
    }
    state.counters["allocs/cycle"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
    state.SetLabel(state.range(0) == 0   ? "None"
                   : state.range(0) == 1 ? "Interface"
                   : state.range(0) == 2 ? "SendMessage"
                                         : "BroadcastMessage");
}
BENCHMARK(BM_PoolCycle)->ArgNames({"notify", "parentOnCache"})->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void BM_CloneAndDestroy(benchmark::State& state) {
    Scene s;
    const size_t before = g_allocations;
    size_t framesAllocations = 0;
    int64_t n = 0;
    for (auto _ : state) {
        SceneObject& o = s.host.Instantiate(*s.tmpl, Vec3(1, 0, 2), kIdentity, s.lane);
        s.host.Destroy(o);
        // Destroyed objects are freed at the end of a frame; run one now and then, off the clock.
        if (++n % 256 == 0) {
            state.PauseTiming();
            const size_t at = g_allocations;
            s.host.RunFrame(0.0f);
            framesAllocations += g_allocations - at;
            state.ResumeTiming();
        }
    }
    state.counters["allocs/cycle"] = benchmark::Counter(
        static_cast<double>(g_allocations - before - framesAllocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CloneAndDestroy);

}  // namespace

BENCHMARK_MAIN();
