/*
 * Checks how big integers become short text: digits grouped by commas up to a limit set by the
 * length type, and above it a number cut to two decimals with a unit. Most tests are tables run
 * through ToStringN0, with MathUtils::PowBigInt building the round powers of ten. The culture is
 * state shared by the whole converter, so the test that changes it must put it back, or later
 * tests would see its separators.
 */
#include "core/utils/NumberConverter.h"

#include <gtest/gtest.h>

#include "core/utils/MathUtils.h"

using namespace Kestrel::Core::Runtime::Utils;
using boost::multiprecision::cpp_int;

namespace {

// Goes through text because values such as 10^20 - 1 do not fit any built-in integer literal.
cpp_int Big(const char* decimal) { return cpp_int(decimal); }

struct CultureGuard {
    // Running in the destructor restores the culture however the test ends. It sets the invariant
    // culture, not whichever one was active before.
    ~CultureGuard() { NumberConverter::SetCulture(NumberCulture::Invariant()); }
};

// The same number changes form with the type: 1234 is above the Short limit and gets a unit, but
// stays grouped under Medium. Extra decimals are cut, so 12345 gives 12.34 and not 12.35.
TEST(NumberConverter, ExamplesTable) {
    const struct {
        cpp_int number;
        NumberLengthType type;
        const char* text;
    } cases[] = {
        {999, NumberLengthType::Short, "999"},
        {1234, NumberLengthType::Short, "1.23 K"},
        {1234, NumberLengthType::Medium, "1,234"},
        {12345, NumberLengthType::Short, "12.34 K"},
        {999999, NumberLengthType::Short, "999.99 K"},
        {1000000, NumberLengthType::Medium, "1 M"},
        {1239999, NumberLengthType::Medium, "1.23 M"},
        {123456789, NumberLengthType::Long, "123,456,789"},
        {1234567890, NumberLengthType::Long, "1.23 B"},
        {MathUtils::PowBigInt(10, 13), NumberLengthType::VeryLong, "10 T"},
        {MathUtils::PowBigInt(10, 15), NumberLengthType::VeryLong, "1 AA"},
        {MathUtils::PowBigInt(10, 93), NumberLengthType::Short, "1 AAA"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToStringN0(c.number, c.type), c.text) << c.number;
}

// Probes values at and just past the limits, where comparison and rounding mistakes show. The
// 39-digit case has twelve full groups of three below its leading 123, hence the twelfth unit, HH.
TEST(NumberConverter, LimitsTruncationAndDecimals) {
    const struct {
        cpp_int number;
        NumberLengthType type;
        const char* text;
    } cases[] = {
        {0, NumberLengthType::Short, "0"},
        {999999, NumberLengthType::Medium, "999,999"},  // exactly the limit stays grouped
        {1999999, NumberLengthType::Medium, "1.99 M"},  // truncated, not rounded to 2 M
        {1050000, NumberLengthType::Medium, "1.05 M"},
        {1200000, NumberLengthType::Medium, "1.2 M"},   // trailing zero dropped
        {1000, NumberLengthType::Short, "1 K"},
        {999999999999, NumberLengthType::VeryLong, "999,999,999,999"},
        {1234567, NumberLengthType::VeryLong, "1,234,567"},
        {12345678, NumberLengthType::VeryLong, "12,345,678"},
        {Big("99999999999999999999"), NumberLengthType::Short, "99.99 BB"},  // 10^20 - 1: more than 64 bits
        {Big("123456789012345678901234567890123456789"), NumberLengthType::Short, "123.45 HH"},
        // A value outside the enumeration has the shortest limit.
        {1234, static_cast<NumberLengthType>(9), "1.23 K"},
        {1234, static_cast<NumberLengthType>(0), "1.23 K"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToStringN0(c.number, c.type), c.text) << c.number;
}

TEST(NumberConverter, UnitsBeyondTrillions) {
    // The unit of 10^(3g) is the g-th: K M B T, then AA ... ZZ, AAA ...
    const struct {
        // The rows sit where the pattern changes: 4 is the last single letter, 5 to 30 are the 26
        // doubled letters, 31 to 56 the tripled ones, and 57 starts four.
        int groups;
        const char* unit;
    } cases[] = {{1, "K"}, {4, "T"}, {5, "AA"}, {6, "BB"}, {30, "ZZ"}, {31, "AAA"}, {32, "BBB"}, {57, "AAAA"}};
    for (const auto& c : cases)
        EXPECT_EQ(ToStringN0(MathUtils::PowBigInt(10, 3 * c.groups), NumberLengthType::Short),
                  std::string("1 ") + c.unit)
            << c.groups;
    // This index counts from zero at AA, so it is the group number less 5: 27 is 26 + 1, the
    // second tripled unit. A negative index gives empty text.
    EXPECT_EQ(NumberConverter::ConvertToString(0), "AA");
    EXPECT_EQ(NumberConverter::ConvertToString(27), "BBB");
    EXPECT_EQ(NumberConverter::ConvertToString(-1), "");
}

// The limit applies to the magnitude. Compared with its sign, -1234 would fall under the Short
// limit and lose its unit. The sign must not count as a digit either, or -123,456 would gain a
// comma after it.
TEST(NumberConverter, NegativeNumbersAreTheSignAndTheMagnitudesText) {
    EXPECT_EQ(ToStringN0(-1, NumberLengthType::Short), "-1");
    EXPECT_EQ(ToStringN0(-999, NumberLengthType::Short), "-999");
    EXPECT_EQ(ToStringN0(-1234, NumberLengthType::Medium), "-1,234");
    EXPECT_EQ(ToStringN0(-123456, NumberLengthType::Medium), "-123,456");
    EXPECT_EQ(ToStringN0(-1234, NumberLengthType::Short), "-1.23 K");
}

TEST(NumberConverter, CultureSetsTheDecimalSeparatorOfTheUnitFormOnly) {
    CultureGuard restore;
    NumberCulture culture;
    culture.NumberDecimalSeparator = ",";
    culture.NegativeSign = "\xE2\x88\x92";  // U+2212 MINUS SIGN
    NumberConverter::SetCulture(culture);
    EXPECT_EQ(ToStringN0(1234, NumberLengthType::Short), "1,23 K");
    EXPECT_EQ(ToStringN0(1234, NumberLengthType::Medium), "1,234");
    // The literal is split because a hex escape takes in every hex digit that follows, so an
    // attached 5 would become part of \x92.
    EXPECT_EQ(ToStringN0(-5, NumberLengthType::Short), "\xE2\x88\x92" "5");
    NumberConverter::SetCulture(NumberCulture::FromLocale(std::locale::classic()));
    EXPECT_EQ(ToStringN0(1234, NumberLengthType::Short), "1.23 K");
}

TEST(MathUtils, PowBigIntIsExact) {
    EXPECT_EQ(MathUtils::PowBigInt(10, 0), 1);
    // Exponents of zero or below give 1, as there is no integer for 10^-3.
    EXPECT_EQ(MathUtils::PowBigInt(10, -3), 1);
    EXPECT_EQ(MathUtils::PowBigInt(-3, 3), -27);
    EXPECT_EQ(MathUtils::PowBigInt(2, 100), Big("1267650600228229401496703205376"));
    EXPECT_EQ(MathUtils::PowBigInt(0, 0), 1);
}

}  // namespace
