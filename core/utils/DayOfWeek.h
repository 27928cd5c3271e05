#pragma once
#include <cstdint>

namespace Kestrel::Core::Runtime::Utils {

// Counted from Sunday, as calendars in the C library and most platforms count it.
enum class DayOfWeek : int32_t {
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6,
};

}  // namespace Kestrel::Core::Runtime::Utils
