// Cost of the number and duration texts per call, and the heap allocations each call makes. A call
// may allocate its result string only; results that fit the string's inline storage need none, so
// "allocs" should read 0 for those and 1 for the long ones.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/utils/MathUtils.h"
#include "core/utils/NumberConverter.h"
#include "core/utils/TimeUtils.h"

#include "AllocationCounter.h"

using namespace Kestrel::Core::Runtime::Utils;
using boost::multiprecision::cpp_int;

namespace {

template <class F>
void Measure(benchmark::State& state, F&& call) {
    call();  // let the reused buffers grow to this case's size first
    const int64_t before = g_allocations.load();
    for (auto _ : state) {
        auto text = call();
        benchmark::DoNotOptimize(text);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_ToStringN0(benchmark::State& state, const cpp_int& number, NumberLengthType type) {
    Measure(state, [&] { return ToStringN0(number, type); });
}

void BM_FormatTime(benchmark::State& state, int64_t seconds) {
    Measure(state, [&] { return TimeUtils::FormatTime(seconds); });
}

const cpp_int kThousands = 1234;
const cpp_int kGrouped = 123456789;
const cpp_int kTwelveDigits = cpp_int("999999999999");
const cpp_int kBillions = 1234567890;
const cpp_int kHuge = MathUtils::PowBigInt(10, 93) * 7 + 12345;
const cpp_int kNegative = -1234567;

}  // namespace

BENCHMARK_CAPTURE(BM_ToStringN0, short_1234, kThousands, NumberLengthType::Short);
BENCHMARK_CAPTURE(BM_ToStringN0, long_grouped_123456789, kGrouped, NumberLengthType::Long);
BENCHMARK_CAPTURE(BM_ToStringN0, verylong_grouped_12_digits, kTwelveDigits, NumberLengthType::VeryLong);
BENCHMARK_CAPTURE(BM_ToStringN0, long_unit_1234567890, kBillions, NumberLengthType::Long);
BENCHMARK_CAPTURE(BM_ToStringN0, short_unit_10e93, kHuge, NumberLengthType::Short);
BENCHMARK_CAPTURE(BM_ToStringN0, medium_negative, kNegative, NumberLengthType::Medium);
BENCHMARK_CAPTURE(BM_FormatTime, seconds_45, int64_t{45});
BENCHMARK_CAPTURE(BM_FormatTime, days_hours_93784, int64_t{93784});
BENCHMARK_CAPTURE(BM_FormatTime, longest_int64_max, INT64_MAX);

BENCHMARK_MAIN();
