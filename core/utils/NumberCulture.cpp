/*
 * Reads the decimal point from a locale's numpunct facet; the minus sign keeps its default.
 */
#include "core/utils/NumberCulture.h"

namespace Kestrel::Core::Runtime::Utils {

NumberCulture NumberCulture::FromLocale(const std::locale& locale) {
    NumberCulture c;
    c.NumberDecimalSeparator = std::string(1, std::use_facet<std::numpunct<char>>(locale).decimal_point());
    return c;
}

}  // namespace Kestrel::Core::Runtime::Utils
