// Cost of one tween step per running tween. TweenStep: 10,000 local moves on leaf objects, advanced a
// frame at a time. MoveAndScale: 5,000 objects each with a move (out-quad) and a scale (in-out-sine)
// tween, 10,000 tweens, next to a tweening library stepping the same eases and writing the same
// transforms. The tweens are long enough never to finish during the run.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <vector>

#include "host/Host.h"
#include "host/Tweens.h"

namespace {

void BM_TweenStep(benchmark::State& state) {
    host::Host h;
    const auto n = static_cast<int>(state.range(0));
    host::Tweens::SetCapacity(n, 10);
    for (int i = 0; i < n; ++i) {
        auto& o = h.CreateObject("o");
        host::Tweens::LocalMove(o.GetTransform(), {1000.0f, 0.0f, 0.0f}, 1e6f).WithEase(host::Ease::OutQuad);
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

constexpr int kObjects = 5000;

void ReportPerTween(benchmark::State& state) {
    state.counters["ns/tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kObjects,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MoveAndScale(benchmark::State& state) {
    host::Host h;
    host::Tweens::SetCapacity(2 * kObjects, 10);
    for (int i = 0; i < kObjects; ++i) {
        auto& o = h.CreateObject("o");
        host::Tweens::LocalMove(o.GetTransform(), {1000.0f, 0.0f, 0.0f}, 1e6f).WithEase(host::Ease::OutQuad);
        host::Tweens::Scale(o.GetTransform(), {3.0f, 3.0f, 3.0f}, 1e6f).WithEase(host::Ease::InOutSine);
    }
    auto& system = h.GetSystem<host::TweenSystem>();
    h.RunFrame(0.016f);
    for (auto _ : state) {
        system.AfterRoutines(0.016f);
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
}
BENCHMARK(BM_MoveAndScale);

void BM_MoveAndScalePeer(benchmark::State& state) {
    host::Host h;
    using Tween3 = tweeny::tween<float, float, float>;
    struct Pair {
        host::Transform* target;
        Tween3 move, scale;
    };
    std::vector<Pair> tweens;
    tweens.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        auto& t = h.CreateObject("o").GetTransform();
        tweens.push_back({&t, tweeny::from(0.0f, 0.0f, 0.0f).to(1000.0f, 0.0f, 0.0f).during(1000000000).via(tweeny::easing::quadraticOut),
                          tweeny::from(1.0f, 1.0f, 1.0f).to(3.0f, 3.0f, 3.0f).during(1000000000).via(tweeny::easing::sinusoidalInOut)});
    }
    for (auto _ : state) {
        for (Pair& p : tweens) {
            const auto& m = p.move.step(16);
            p.target->SetLocalPosition({m[0], m[1], m[2]});
            const auto& s = p.scale.step(16);
            p.target->SetLocalScale({s[0], s[1], s[2]});
        }
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
}
BENCHMARK(BM_MoveAndScalePeer);

}  // namespace

BENCHMARK_MAIN();
