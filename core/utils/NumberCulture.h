#pragma once
// The parts of a culture's number format that the number texts use.
#include <locale>
#include <string>

namespace Kestrel::Core::Runtime::Utils {

struct NumberCulture {
    std::string NumberDecimalSeparator = ".";
    std::string NegativeSign = "-";

    // The culture-independent format: "." and "-". The default everywhere.
    static NumberCulture Invariant() { return {}; }
    // The decimal point of a C++ locale, for example std::locale("de_DE.UTF-8") gives ",".
    static NumberCulture FromLocale(const std::locale& locale);
};

}  // namespace Kestrel::Core::Runtime::Utils
