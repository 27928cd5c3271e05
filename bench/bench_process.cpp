// Cost of one process manager pass, reported per process, with the heap allocations a pass makes
// (allocs_per_pass: a warm pass should make none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/process/ProcessManager.h"
#include "core/process/TransformInterpolateProcess.h"
#include "host/Host.h"

#include "AllocationCounter.h"

using namespace Kestrel::Core::Runtime::Process;

namespace {

// Runs the timed loop and reports the allocations made inside it per pass.
template <class Pass>
void Run(benchmark::State& state, int64_t processes, Pass&& pass) {
    const int64_t before = g_allocations.load();
    for (auto _ : state) {
        pass();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * processes);
}

// The cheapest process that still does work the optimiser cannot drop.
class Accumulate final : public Process {
public:
    void Update(float dt) override { total += dt; }
    void Pause(bool) override {}
    void OnBegin() override {}
    void OnTerminate() override {}
    float total = 0;
};

// Finishes in every update; two of them attached to each other take turns, so each pass terminates,
// removes and launches every process once.
class Relay final : public Process {
public:
    void Update(float) override { Terminate(); }
    void Pause(bool) override {}
    void OnBegin() override {}
    void OnTerminate() override {}
};

void BM_PassPerRunningProcess(benchmark::State& state) {
    ProcessManager manager;
    const auto n = state.range(0);
    for (int64_t i = 0; i < n; ++i) manager.LaunchProcess(std::make_shared<Accumulate>());
    Run(state, n, [&] { manager.UpdateProcesses(0.016f); });
}
BENCHMARK(BM_PassPerRunningProcess)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_PassPerProcessTerminatedAndChained(benchmark::State& state) {
    ProcessManager manager;
    const auto pairs = state.range(0) / 2;
    std::vector<std::shared_ptr<Relay>> keep;
    for (int64_t i = 0; i < pairs; ++i) {
        auto a = std::make_shared<Relay>(), b = std::make_shared<Relay>();
        a->Attach(b);
        b->Attach(a);
        manager.LaunchProcess(a);
        keep.push_back(a);
        keep.push_back(b);
    }
    Run(state, pairs, [&] { manager.UpdateProcesses(0.016f); });
}
BENCHMARK(BM_PassPerProcessTerminatedAndChained)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// Processes doing real work: each moves its own object's world position.
void BM_PassPerTransformMove(benchmark::State& state) {
    host::Host host;
    ProcessManager manager;
    const auto n = state.range(0);
    for (int64_t i = 0; i < n; ++i) {
        auto& object = host.CreateObject("mover");
        auto p = std::make_shared<TransformInterpolateProcess>();
        p->SetInfo(host::Ref<host::Transform>(&object.GetTransform()), host::Vec3(0), host::Vec3(1, 2, 3), 1e9f, true,
                   0.0f, nullptr, nullptr);
        manager.LaunchProcess(p);
    }
    Run(state, n, [&] { manager.UpdateProcesses(0.016f); });
}
BENCHMARK(BM_PassPerTransformMove)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
