#pragma once
#include <cstdint>

namespace Kestrel::Core::Runtime::Utils {

// How many characters a number may take before NumberConverter shortens it to a unit form.
enum class NumberLengthType : uint8_t {
    Short = 1,
    Medium = 2,
    Long = 3,
    VeryLong = 4,
};

}  // namespace Kestrel::Core::Runtime::Utils
