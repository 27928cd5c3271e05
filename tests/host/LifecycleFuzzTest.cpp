#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "LifecycleDriver.h"

// Random plays of the lifecycle driver from fixed seeds; the fuzz target fuzz_lifecycle hunts longer
// with the same driver.
TEST(LifecycleFuzzTest, FixedSeedPlaysKeepEveryLifecycleRule) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const auto bytes = lifecycle::Driver::BytesFromSeed(seed, 1500);
        lifecycle::Driver driver(bytes);
        driver.Run();
        if (getenv("LIFECYCLE_STATS")) printf("stats %lld %lld %lld %lld\n", (long long)driver.GetStats().frames, (long long)driver.GetStats().objects, (long long)driver.GetStats().routines, (long long)driver.GetStats().handlerActions);
        for (const auto& p : driver.Problems()) ADD_FAILURE() << "seed " << seed << ": " << p;
    }
}
