// Tick manager: the cost of one frame per tickable, next to the same number of behaviours with a
// per-frame callback of their own. Each frame is a full host frame; items/s counts tickables.
// TickableBehaviours are behaviours too, so the host still visits them in each phase; the plain
// tickables (not behaviours) show what the manager's dispatch costs by itself.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/tick/TickManager.h"
#include "core/tick/TickableBehaviour.h"
#include "host/Host.h"

namespace {

using namespace host;
using Kestrel::Core::Runtime::TickManager::TickableBehaviour;
using Kestrel::Core::Runtime::TickManager::TickManager;

float g_sink = 0;

class Spinner : public TickableBehaviour {
    HOST_COMPONENT(Spinner)
public:
    void OnTickableUpdated(float dt) override { g_sink += dt; }
};

class Counter : public Kestrel::Core::Runtime::TickManager::ITickable {
public:
    int32_t GetId() override { return 1; }
    void OnTickableEnabled() override {}
    void OnTickableDisabled() override {}
    void OnTickableUpdated(float dt) override { g_sink += dt; }
    void SetListIndex(int32_t index) override { listIndex = index; }
    int32_t GetListIndex() override { return listIndex; }
    int32_t listIndex = -1;
};

class PlainSpinner : public Behaviour {
    HOST_COMPONENT(PlainSpinner)
public:
    void OnUpdate() override { g_sink += Owner().GetHost().DeltaTime(); }
};

template <class T>
void Frames(benchmark::State& state) {
    Host host;
    const int64_t n = state.range(0);
    host.LoadScene("bench", [n](Host& h) {
        h.CreateObject("UpdateManager").Add<TickManager>();
        for (int64_t i = 0; i < n; ++i) h.CreateObject("o").Add<T>();
    });
    host.RunFrame(0.016f);  // starts everybody
    for (auto _ : state) host.RunFrame(0.016f);
    benchmark::DoNotOptimize(g_sink);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_TickManagerFrame(benchmark::State& state) { Frames<Spinner>(state); }
void BM_OwnUpdateFrame(benchmark::State& state) { Frames<PlainSpinner>(state); }

void BM_TickManagerPlainTickables(benchmark::State& state) {
    Host host;
    const int64_t n = state.range(0);
    host.LoadScene("bench", [](Host& h) { h.CreateObject("UpdateManager").Add<TickManager>(); });
    std::vector<Counter> counters(static_cast<size_t>(n));
    for (Counter& c : counters) TickManager::Instance()->AddTickable(&c);
    host.RunFrame(0.016f);
    for (auto _ : state) host.RunFrame(0.016f);
    benchmark::DoNotOptimize(g_sink);
    state.SetItemsProcessed(state.iterations() * n);
    for (Counter& c : counters) TickManager::Instance()->RemoveTickable(&c);
}

BENCHMARK(BM_TickManagerPlainTickables)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TickManagerFrame)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OwnUpdateFrame)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
