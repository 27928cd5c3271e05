// Small containers: a MemoryPool get-and-free cycle on a warm pool, alone and contended by several
// threads, and a weighted draw. "allocs/cycle" counts heap allocations inside the timed loop (global
// operator new is replaced in this binary); a warm pool must show 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "core/containers/MemoryPool.h"
#include "core/containers/WeightedRandomizer.h"

#include "AllocationCounter.h"

namespace {

using Kestrel::Core::Runtime::Pool::IPoolable;
using Kestrel::Core::Runtime::Pool::MemoryPool;
using Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer;

struct Particle : IPoolable {
    void Reset() override { x = y = 0.0f; }
    float x = 0.0f, y = 0.0f;
};

MemoryPool<Particle>& SharedPool() {
    static MemoryPool<Particle> pool(64);
    return pool;
}

void BM_MemoryPoolCycle(benchmark::State& state) {
    MemoryPool<Particle>& pool = SharedPool();
    // Warm: every thread's first cycle may grow the free list past what was made up front.
    pool.Free(pool.Get());
    const size_t before = g_allocations.load();
    for (auto _ : state) {
        auto item = pool.Get();
        item->x = 1.0f;
        benchmark::DoNotOptimize(item.get());
        pool.Free(std::move(item));
    }
    const size_t allocations = g_allocations.load() - before;
    if (state.thread_index() == 0)
        state.counters["allocs/cycle"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations() * state.threads());
}
BENCHMARK(BM_MemoryPoolCycle)->Threads(1)->Threads(4)->UseRealTime();

void BM_WeightedRandomizerGetRandom(benchmark::State& state) {
    WeightedRandomizer<int> randomizer(static_cast<int32_t>(state.range(0)), 0);
    for (int i = 0; i < state.range(0); ++i) randomizer.AddOrUpdateValue(i, 1 + i % 5);
    for (auto _ : state) benchmark::DoNotOptimize(randomizer.GetRandom());
}
BENCHMARK(BM_WeightedRandomizerGetRandom)->Arg(4)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
