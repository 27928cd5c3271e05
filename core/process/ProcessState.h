#pragma once
#include <cstdint>

namespace Kestrel::Core::Runtime::Process {

enum class ProcessState : int32_t {
    CREATED = 0,     // constructed, not yet launched
    STARTED = 1,     // launched or restarted; being updated
    TERMINATED = 2,  // finished; its manager performs the termination at the next check
    CANCELLED = 3,   // abandoned; its manager drops it without termination
};

}  // namespace Kestrel::Core::Runtime::Process
