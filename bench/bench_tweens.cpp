// Cost of one tween step per running tween. TweenStep: 10,000 local moves on leaf objects, advanced a
// frame at a time. MoveAndScale: 5,000 objects each with a move (out-quad) and a scale (in-out-sine)
// tween, 10,000 tweens, next to a tweening library stepping the same eases and writing the same
// transforms. Both sides run the same tweens (a minute long: the peer keeps durations in 16-bit
// milliseconds) for the same fixed number of 16 ms steps, and each side's values afterwards are held
// to the exact ones, so the two are timed doing the same work.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <cmath>
#include <numbers>
#include <string>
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

constexpr int kObjects = 5000, kSteps = 1000, kStepMs = 16, kDurationMs = 60000;
constexpr float kMoveTo = 1000.0f, kScaleTo = 3.0f;

void ReportPerTween(benchmark::State& state) {
    state.counters["ns/tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kObjects,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The move's x and the scale after a number of steps, in double precision.
double ExactMove(int steps) {
    const double p = static_cast<double>(steps * kStepMs) / kDurationMs;
    return kMoveTo * (1 - (1 - p) * (1 - p));
}
double ExactScale(int steps) {
    const double p = static_cast<double>(steps * kStepMs) / kDurationMs;
    return 1 + (kScaleTo - 1) * 0.5 * (1 - std::cos(std::numbers::pi * p));
}

// Refuses the run when any object's move or scale is off the exact value by more than a tenth of
// what one step changes it: a step too many or too few, or a different ease, shows.
void CheckValues(benchmark::State& state, const std::vector<host::Transform*>& targets, int steps) {
    const double move = ExactMove(steps), scale = ExactScale(steps);
    const double moveSlack = 0.1 * (ExactMove(steps + 1) - move), scaleSlack = 0.1 * (ExactScale(steps + 1) - scale);
    double worstMove = 0, worstScale = 0;
    for (const host::Transform* t : targets) {
        worstMove = std::max(worstMove, std::abs(t->LocalPosition().x - move));
        worstScale = std::max(worstScale, std::abs(t->LocalScale().x - scale));
    }
    state.counters["move_error"] = worstMove;
    state.counters["scale_error"] = worstScale;
    if (worstMove > moveSlack || worstScale > scaleSlack)
        state.SkipWithError(("after " + std::to_string(steps) + " steps the values are off the exact ones by " + std::to_string(worstMove) +
                             " (move) and " + std::to_string(worstScale) + " (scale)")
                                .c_str());
}

void BM_MoveAndScale(benchmark::State& state) {
    host::Host h;
    host::Tweens::SetCapacity(2 * kObjects, 10);
    std::vector<host::Transform*> targets;
    constexpr float seconds = kDurationMs / 1000.0f;
    for (int i = 0; i < kObjects; ++i) {
        auto& t = h.CreateObject("o").GetTransform();
        host::Tweens::LocalMove(t, {kMoveTo, 0.0f, 0.0f}, seconds).WithEase(host::Ease::OutQuad);
        host::Tweens::Scale(t, {kScaleTo, kScaleTo, kScaleTo}, seconds).WithEase(host::Ease::InOutSine);
        targets.push_back(&t);
    }
    auto& system = h.GetSystem<host::TweenSystem>();
    // The frame that starts the tweens moves them by nothing; the timed calls are the steps.
    h.RunFrame(0.0f);
    for (auto _ : state) {
        system.AfterRoutines(kStepMs / 1000.0f);
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
    CheckValues(state, targets, static_cast<int>(state.iterations()));
}
BENCHMARK(BM_MoveAndScale)->Iterations(kSteps);

void BM_MoveAndScalePeer(benchmark::State& state) {
    host::Host h;
    using Tween3 = tweeny::tween<float, float, float>;
    struct Pair {
        host::Transform* target;
        Tween3 move, scale;
    };
    std::vector<Pair> tweens;
    std::vector<host::Transform*> targets;
    tweens.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        auto& t = h.CreateObject("o").GetTransform();
        tweens.push_back({&t, tweeny::from(0.0f, 0.0f, 0.0f).to(kMoveTo, 0.0f, 0.0f).during(kDurationMs).via(tweeny::easing::quadraticOut),
                          tweeny::from(1.0f, 1.0f, 1.0f).to(kScaleTo, kScaleTo, kScaleTo).during(kDurationMs).via(tweeny::easing::sinusoidalInOut)});
        targets.push_back(&t);
    }
    for (auto _ : state) {
        for (Pair& p : tweens) {
            const auto& m = p.move.step(kStepMs);
            p.target->SetLocalPosition({m[0], m[1], m[2]});
            const auto& s = p.scale.step(kStepMs);
            p.target->SetLocalScale({s[0], s[1], s[2]});
        }
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
    CheckValues(state, targets, static_cast<int>(state.iterations()));
}
BENCHMARK(BM_MoveAndScalePeer)->Iterations(kSteps);

}  // namespace

BENCHMARK_MAIN();
