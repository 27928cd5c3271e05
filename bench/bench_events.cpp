// The event bus's raise cost to 1 and 8 listeners, next to a plain std::function call and two signal
// libraries, all in the same run so the figures compare on one machine.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "core/events/EventManager.h"

#if __has_include(<boost/signals2.hpp>)
#include <boost/signals2.hpp>
// Finding the header is enough to turn this benchmark on, while GK_HAVE_SIGC has to be defined
// from outside; without its macro a library's benchmark is left out.
#define GK_HAVE_SIGNALS2 1
#endif
#if defined(GK_HAVE_SIGC)
#include <sigc++/sigc++.h>
#endif

namespace {

using Kestrel::Core::Runtime::EventManager::GameEvent;
using Bus = Kestrel::Core::Runtime::EventManager::EventManager;

struct Hit : GameEvent {
    int damage = 1;
};

struct Listener {
    void OnHit(const Hit& e) { total += e.damage; }
    int64_t total = 0;
};

// Gives the time of one listener call: kIsRate divides the calls by the elapsed time and kInvert
// takes the reciprocal. With 8 listeners, 1,000 iterations in 16 us are 8,000 calls, or 5e8 a
// second, inverted to 2e-9: the value is in seconds, which the console prints as 2n.
void ReportPerListener(benchmark::State& state) {
    state.counters["ns_per_listener"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StdFunction(benchmark::State& state) {
    // Sized once and never grown, because the callbacks below keep references to the elements. The
    // registered sizes are 1 and 8, so front() after the loop has an element to read.
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(const Hit&)>> calls;
    for (auto& l : listeners) calls.emplace_back([&l](const Hit& e) { l.OnHit(e); });
    const Hit hit;
    for (auto _ : state) {
        for (auto& call : calls) call(hit);
        // Makes the compiler treat the totals as read here, so it cannot merge the additions of
        // several iterations into one.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front().total);
    ReportPerListener(state);
}
BENCHMARK(BM_StdFunction)->Arg(1)->Arg(8);

void BM_EventManagerMethod(benchmark::State& state) {
    Bus bus;
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    // No event type is named here: it comes from the parameter of OnHit.
    for (auto& l : listeners) bus.AddListener(&l, &Listener::OnHit);
    const Hit hit;
    for (auto _ : state) {
        bus.Raise(hit);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front().total);
    ReportPerListener(state);
}
BENCHMARK(BM_EventManagerMethod)->Arg(1)->Arg(8);

void BM_EventManagerLambda(benchmark::State& state) {
    Bus bus;
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    // A lambda's parameter type is not deduced, so Hit is spelled out.
    for (auto& l : listeners) bus.AddListener<Hit>([&l](const Hit& e) { l.OnHit(e); });
    const Hit hit;
    for (auto _ : state) {
        bus.Raise(hit);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front().total);
    ReportPerListener(state);
}
BENCHMARK(BM_EventManagerLambda)->Arg(1)->Arg(8);

// Raised through the base class: the bus finds the run-time class by its type information.
void BM_EventManagerThroughBase(benchmark::State& state) {
    Bus bus;
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    for (auto& l : listeners) bus.AddListener(&l, &Listener::OnHit);
    const Hit hit;
    // Only the static type changes; the object is still a Hit, so the listeners registered for Hit
    // are the ones to reach.
    const GameEvent& base = hit;
    for (auto _ : state) {
        bus.Raise(base);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front().total);
    ReportPerListener(state);
}
BENCHMARK(BM_EventManagerThroughBase)->Arg(1)->Arg(8);

#if defined(GK_HAVE_SIGNALS2)
void BM_Signals2(benchmark::State& state) {
    // The default signal type locks a mutex, so its thread safety is part of the figure.
    boost::signals2::signal<void(const Hit&)> signal;
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    for (auto& l : listeners) signal.connect([&l](const Hit& e) { l.OnHit(e); });
    const Hit hit;
    for (auto _ : state) {
        signal(hit);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front().total);
    ReportPerListener(state);
}
BENCHMARK(BM_Signals2)->Arg(1)->Arg(8);
#endif

#if defined(GK_HAVE_SIGC)
void BM_Sigc(benchmark::State& state) {
    sigc::signal<void(const Hit&)> signal;
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    // mem_fun binds the listener by reference, so the calls add to the vector's own elements.
    for (auto& l : listeners) signal.connect(sigc::mem_fun(l, &Listener::OnHit));
    const Hit hit;
    for (auto _ : state) {
        signal.emit(hit);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners.front().total);
    ReportPerListener(state);
}
BENCHMARK(BM_Sigc)->Arg(1)->Arg(8);
#endif

}  // namespace

BENCHMARK_MAIN();
