// Cost of one process manager pass, reported per process.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/process/ProcessManager.h"

using namespace Kestrel::Core::Runtime::Process;

namespace {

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
    for (auto _ : state) {
        manager.UpdateProcesses(0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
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
    for (auto _ : state) {
        manager.UpdateProcesses(0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}
BENCHMARK(BM_PassPerProcessTerminatedAndChained)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
