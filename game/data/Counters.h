#pragma once
// Counters of play (level, wave, weapon power) stop at the ends of their type instead of wrapping:
// a huge bonus or a start at the last level must not turn progress or power negative.
#include <cstdint>
#include <limits>

inline int32_t AddSaturating(int32_t value, int32_t amount) {
    int32_t sum = 0;
    if (!__builtin_add_overflow(value, amount, &sum)) return sum;
    return amount > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}
