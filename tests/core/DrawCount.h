#pragma once
// How many draws of the shared generator a piece of code makes: the generator's next value after it
// runs is matched against the value after k plain draws from the same seed.
#include <cstdint>

#include "host/Random.h"

namespace core_test {

template <class F>
int DrawsMadeBy(F&& run, uint64_t seed = 11) {
    host::Random::InitState(seed);
    run();
    const uint64_t after = host::Random::NextBits();
    for (int k = 0; k < 64; ++k) {
        host::Random::InitState(seed);
        for (int i = 0; i < k; ++i) host::Random::NextBits();
        if (host::Random::NextBits() == after) return k;
    }
    return -1;
}

}  // namespace core_test
