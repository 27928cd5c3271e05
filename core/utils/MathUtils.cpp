/*
 * Computes exact integer powers by plain repeated multiplication, one big-integer product for each
 * unit of the exponent.
 */
#include "core/utils/MathUtils.h"

namespace Kestrel::Core::Runtime::Utils {

boost::multiprecision::cpp_int MathUtils::PowBigInt(int32_t f, int32_t p) {
    boost::multiprecision::cpp_int result = 1;
    for (int32_t i = 0; i < p; ++i) result *= f;
    return result;
}

}  // namespace Kestrel::Core::Runtime::Utils
