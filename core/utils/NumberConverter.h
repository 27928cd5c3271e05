#pragma once
// Display texts of arbitrarily large integers. While the decimal text fits the length type's limit
// (Short 3, Medium 6, Long 9, VeryLong 12 characters) the digits are grouped in threes with ",";
// beyond it the number is scaled to its largest group of thousands, written with at most two
// decimals (truncated, trailing zeros dropped), a space and the unit: K, M, B, T, then AA, BB ... ZZ,
// AAA, BBB and so on (1234 Short is "1.23 K", 10^15 is "1 AA").
//
// Culture: the unit form's decimal separator and the minus sign come from CurrentCulture(), the
// invariant culture until SetCulture selects another, for example
//   NumberConverter::SetCulture(NumberCulture::FromLocale(std::locale("de_DE.UTF-8")));  // "1,23 K"
// The grouped form groups with "," in every culture.
//
// Choices where the behaviour was ours to settle:
// - A negative number is the culture's minus sign followed by the text of its magnitude, and the
//   limits count digits only: -1234 is "-1,234" with Medium and "-1.23 K" with Short.
// - ConvertToString of a negative number is the empty string: no run of letters stands for it.
//
// The digits are produced in reused buffers, so once they have grown to the longest number seen a
// call allocates nothing but its result (and nothing at all when the result fits the string's
// inline storage). Main thread only: the buffers are shared.
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/utils/NumberCulture.h"
#include "core/utils/NumberLengthType.h"

namespace Kestrel::Core::Runtime::Utils {

class NumberConverter {
public:
    NumberConverter() = delete;

    static std::string ToStringN0(const boost::multiprecision::cpp_int& bigInt, NumberLengthType lengthType);
    // The units beyond T: 0 is "AA", 25 "ZZ", 26 "AAA", 27 "BBB" and so on.
    static std::string ConvertToString(int32_t _number);

    static void SetCulture(NumberCulture culture);
    static const NumberCulture& CurrentCulture();

private:
    static int32_t GetMaxLength(NumberLengthType lengthType);
    // Both append to numberBuilder; digits are the magnitude's, without a sign.
    static void FormatBigNumberWithComma(std::string_view _numberStr);
    static void FormatBigNumberToWord(int32_t _length, std::string_view digits);
    // Leaves the unit in unitBuilder.
    static void GetUnit(int32_t a);
    static void AppendLetterRun(std::string& out, int32_t k);

    static constexpr int32_t baseCount = 26;
    static constexpr int32_t offset = 65;
    static std::string unitBuilder;
    static std::string numberBuilder;
};

// The same text, called on the number.
inline std::string ToStringN0(const boost::multiprecision::cpp_int& bigInt, NumberLengthType lengthType) {
    return NumberConverter::ToStringN0(bigInt, lengthType);
}

}  // namespace Kestrel::Core::Runtime::Utils
