// The host's frame loop against plain code doing the same calls.
// Handlers: one host frame of 10,000 behaviours that each have a physics-step and a per-frame
// handler (the frame holds one physics step), next to a loop calling the same two virtual functions
// on the same objects. Routines: one resume through the scheduler (routines that wait a frame, then
// the next) next to a raw coroutine handle resume; and a frame's scheduler pass with 10,000 routines
// waiting on a timer that is not due.
#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <vector>

#include "host/Host.h"
#include "host/Routine.h"

namespace {

using namespace host;

int64_t g_sink = 0;

class Handlers : public Behaviour {
    HOST_COMPONENT(Handlers)
public:
    void OnPhysicsStep() override { ++steps; }
    void OnUpdate() override { ++frames; }
    int64_t steps = 0, frames = 0;
};

constexpr int kBehaviours = 10000;

void ReportPerBehaviour(benchmark::State& state) {
    state.counters["ns/behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HandlersHostFrame(benchmark::State& state) {
    Host host;
    for (int i = 0; i < kBehaviours; ++i) host.CreateObject("o").Add<Handlers>();
    const float dt = host.FixedDeltaTime();
    host.RunFrame(dt);
    for (auto _ : state) host.RunFrame(dt);
    ReportPerBehaviour(state);
}
BENCHMARK(BM_HandlersHostFrame)->Unit(benchmark::kMicrosecond);

void BM_HandlersPlainLoop(benchmark::State& state) {
    Host host;
    std::vector<Behaviour*> all;
    for (int i = 0; i < kBehaviours; ++i) all.push_back(&host.CreateObject("o").Add<Handlers>());
    for (auto _ : state) {
        for (Behaviour* b : all) b->OnPhysicsStep();
        for (Behaviour* b : all) b->OnUpdate();
        benchmark::ClobberMemory();
    }
    ReportPerBehaviour(state);
}
BENCHMARK(BM_HandlersPlainLoop)->Unit(benchmark::kMicrosecond);

// --- routines -----------------------------------------------------------------------------------

class Waiter : public Behaviour {
    HOST_COMPONENT(Waiter)
public:
    Routine EveryFrame() {
        for (;;) {
            ++g_sink;
            co_await NextFrame{};
        }
    }
    Routine Sleep() {
        for (;;) co_await WaitForSeconds{1e6f};
    }
};

// A routine waiting a frame is due only in the next frame, so this times whole frames of a host whose
// n behaviours each run one such routine; "idle_frame_ns" is the same frame with the routines asleep
// (measured first), and the difference over n is the cost of one resume and wait.
void BM_RoutineResumeScheduler(benchmark::State& state) {
    const auto n = state.range(0);
    auto populate = [n](Host& host, bool due) {
        for (int64_t i = 0; i < n; ++i) {
            auto& w = host.CreateObject("o").Add<Waiter>();
            w.StartRoutine(due ? w.EveryFrame() : w.Sleep());
        }
        host.RunFrame(0.0f);
    };
    double idleFrame = 0;
    {
        Host idle;
        populate(idle, false);
        constexpr int kFrames = 5000;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) idle.RunFrame(0.0f);
        idleFrame = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    }
    Host host;
    populate(host, true);
    for (auto _ : state) host.RunFrame(0.0f);
    state.counters["idle_frame_ns"] = idleFrame;
    state.counters["n"] = static_cast<double>(n);
}
BENCHMARK(BM_RoutineResumeScheduler)->Arg(1000);

// The smallest coroutine that can be resumed again and again.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Bare Spin() {
    for (;;) {
        ++g_sink;
        co_await std::suspend_always{};
    }
}

void BM_RoutineResumeRaw(benchmark::State& state) {
    const auto n = state.range(0);
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (int64_t i = 0; i < n; ++i) handles.push_back(Spin().handle);
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : handles) h.destroy();
    state.counters["ns/resume"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumeRaw)->Arg(1000);

void BM_RoutinesWaitingNoneDue(benchmark::State& state) {
    Host host;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto& w = host.CreateObject("o").Add<Waiter>();
        w.StartRoutine(w.Sleep());
    }
    host.RunFrame(0.016f);
    RoutineScheduler& routines = host.Routines();
    for (auto _ : state) routines.ResumeFrameWaiters();
    state.counters["routines"] = static_cast<double>(routines.RunningCount());
}
BENCHMARK(BM_RoutinesWaitingNoneDue)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
