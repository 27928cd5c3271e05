#pragma once
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>

namespace Kestrel::Core::Runtime::Utils {

class MathUtils {
public:
    MathUtils() = delete;
    // f to the power p, exactly; a p of 0 or less gives 1.
    static boost::multiprecision::cpp_int PowBigInt(int32_t f, int32_t p);
};

}  // namespace Kestrel::Core::Runtime::Utils
