// Cost of one tween step per running tween: 10,000 local moves on leaf objects, advanced a frame at
// a time. The tweens are long enough never to finish during the run.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/Host.h"
#include "host/Tweens.h"

namespace {

void BM_TweenStep(benchmark::State& state) {
    host::Host h;
    const auto n = static_cast<int>(state.range(0));
    host::Tweens::SetCapacity(n, 10);
    std::vector<host::SceneObject*> objects;
    for (int i = 0; i < n; ++i) {
        auto& o = h.CreateObject("o");
        host::Tweens::LocalMove(o.GetTransform(), {1000.0f, 0.0f, 0.0f}, 1e6f).WithEase(host::Ease::OutQuad);
        objects.push_back(&o);
    }
    auto& system = h.GetSystem<host::TweenSystem>();
    h.RunFrame(0.016f);
    for (auto _ : state) {
        system.AfterRoutines(0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStep)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
