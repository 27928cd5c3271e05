#include <gtest/gtest.h>

#include <cstdint>

#include "LifecycleDriver.h"

// Random plays of the lifecycle driver from fixed seeds; the fuzz target fuzz_lifecycle hunts longer
// with the same driver.
TEST(LifecycleFuzzTest, FixedSeedPlaysKeepEveryLifecycleRule) {
    lifecycle::Driver::Stats total;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const auto bytes = lifecycle::Driver::BytesFromSeed(seed, 1500);
        lifecycle::Driver driver(bytes);
        driver.Run();
        for (const auto& p : driver.Problems()) ADD_FAILURE() << "seed " << seed << ": " << p;
        total.frames += driver.GetStats().frames;
        total.routines += driver.GetStats().routines;
        total.handlerActions += driver.GetStats().handlerActions;
    }
    // The plays reach what they are meant to: frames, routines, and operations run from handlers.
    EXPECT_GT(total.frames, 200 * 10);
    EXPECT_GT(total.routines, 200 * 10);
    EXPECT_GT(total.handlerActions, 200 * 3);
}
