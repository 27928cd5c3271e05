#pragma once
// The one shared random generator. Seeded, and the same seed gives the same draws on every platform:
// the range mapping is our own, not the standard library's distributions (whose output may differ).
#include <cstdint>

namespace host {

class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [low, high); returns low when high <= low. Every call is one draw of the sequence,
    // an empty range included.
    static int32_t Range(int32_t low, int32_t high);
    // Float in [low, high].
    static float Range(float low, float high);
    // Float in [0, 1].
    static float Value();
    static uint64_t NextBits();
};

}  // namespace host
