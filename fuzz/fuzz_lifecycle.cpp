// Random sequences of lifecycle operations on a host (tests/host/LifecycleDriver.h lists them and the
// rules checked after each); any broken rule stops the run so the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/LifecycleDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lifecycle::Driver driver({data, size});
    driver.Run();
    if (!driver.Problems().empty()) {
        for (const auto& p : driver.Problems()) std::fprintf(stderr, "lifecycle rule broken: %s\n", p.c_str());
        std::abort();
    }
    return 0;
}
