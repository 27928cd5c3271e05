/*
 * Turns big integers into short display texts. ToStringN0 has the magnitude cut into decimal
 * digits, writes the sign, then picks the comma form or the unit form by the digit count. The
 * scratch buffers, the two builders and the culture are statics without locking, and a new
 * conversion overwrites what the last one left in the buffers.
 */
#include "core/utils/NumberConverter.h"

#include <array>
#include <charconv>
#include <vector>

namespace Kestrel::Core::Runtime::Utils {

namespace {
using boost::multiprecision::double_limb_type;
using boost::multiprecision::limb_type;

constexpr unsigned kLimbBits = sizeof(limb_type) * 8;
// The largest power of ten that fits a limb: the magnitude is cut into chunks of that many digits.
constexpr int kChunkDigits = kLimbBits >= 64 ? 19 : 9;
// Must equal 10 to the power kChunkDigits, because MagnitudeDigits pads the lower chunks to that
// width.
constexpr limb_type kChunk = kLimbBits >= 64 ? static_cast<limb_type>(10000000000000000000ULL) : 1000000000u;

// Working storage of MagnitudeDigits, kept between calls so that its capacity is reused. chunks
// holds the number's digits in base kChunk, least significant first.
struct Buffers {
    std::vector<limb_type> quotient;
    std::vector<limb_type> chunks;
    std::string digits;
};

Buffers& Scratch() {
    static Buffers b;
    return b;
}

// Pads with zeros on the left up to width: 42 with width 9 gives 000000042, and a width of 0 adds
// none.
void AppendUnsigned(std::string& out, limb_type value, int width) {
    std::array<char, 24> text{};
    const auto r = std::to_chars(text.data(), text.data() + text.size(), value);
    for (auto n = r.ptr - text.data(); n < width; ++n) out += '0';
    out.append(text.data(), r.ptr);
}

// The decimal digits of |value|, without the allocations of the library's own text conversion:
// the limbs are divided by a power of ten in a reused buffer.
std::string_view MagnitudeDigits(const boost::multiprecision::cpp_int& value) {
    // The returned view points into b.digits, so it holds only until the next call.
    Buffers& b = Scratch();
    const auto& backend = value.backend();
    // cpp_int keeps its sign apart from its limbs, so the limbs alone are the magnitude, least
    // significant first.
    b.quotient.assign(backend.limbs(), backend.limbs() + backend.size());
    b.chunks.clear();
    while (b.quotient.size() > 1 && b.quotient.back() == 0) b.quotient.pop_back();
    while (!(b.quotient.size() == 1 && b.quotient[0] == 0)) {
        double_limb_type rem = 0;
        // Long division from the top limb down. rem stays below kChunk, so each partial quotient
        // fits in one limb.
        for (size_t i = b.quotient.size(); i-- > 0;) {
            const double_limb_type cur = (rem << kLimbBits) | b.quotient[i];
            b.quotient[i] = static_cast<limb_type>(cur / kChunk);
            rem = cur % kChunk;
        }
        b.chunks.push_back(static_cast<limb_type>(rem));
        while (b.quotient.size() > 1 && b.quotient.back() == 0) b.quotient.pop_back();
    }
    b.digits.clear();
    if (b.chunks.empty()) {
        b.digits += '0';
        return b.digits;
    }
    AppendUnsigned(b.digits, b.chunks.back(), 0);
    // The top chunk is written bare, but the lower ones need their leading zeros: with 19-digit
    // chunks, 10^19 is held as 0 and 1 and comes out as 1 followed by nineteen zeros.
    for (size_t i = b.chunks.size() - 1; i-- > 0;) AppendUnsigned(b.digits, b.chunks[i], kChunkDigits);
    return b.digits;
}

NumberCulture& Culture() {
    static NumberCulture c = NumberCulture::Invariant();
    return c;
}

std::string MakeBuilder() {
    std::string s;
    s.reserve(32);
    return s;
}
}  // namespace

std::string NumberConverter::unitBuilder = MakeBuilder();
std::string NumberConverter::numberBuilder = MakeBuilder();

void NumberConverter::SetCulture(NumberCulture culture) { Culture() = std::move(culture); }
const NumberCulture& NumberConverter::CurrentCulture() { return Culture(); }

std::string NumberConverter::ToStringN0(const boost::multiprecision::cpp_int& bigInt, NumberLengthType lengthType) {
    const std::string_view digits = MagnitudeDigits(bigInt);
    numberBuilder.clear();
    if (bigInt.sign() < 0) numberBuilder += Culture().NegativeSign;
    const auto n = static_cast<int32_t>(digits.size());
    // The smallest limit is 3, so the unit form gets at least 4 digits and its group count is at
    // least 1.
    if (n > GetMaxLength(lengthType))
        FormatBigNumberToWord(n, digits);
    else
        FormatBigNumberWithComma(digits);
    return numberBuilder;
}

int32_t NumberConverter::GetMaxLength(NumberLengthType lengthType) {
    switch (lengthType) {
        case NumberLengthType::Medium: return 6;
        case NumberLengthType::Long: return 9;
        case NumberLengthType::VeryLong: return 12;
        default: return 3;
    }
}

void NumberConverter::FormatBigNumberWithComma(std::string_view s) {
    const size_t n = s.size();
    if (n < 4) {
        numberBuilder += s;
        return;
    }
    // The first group takes the digits left over, or 3 when none are: 1234567 becomes 1,234,567
    // and 123456 becomes 123,456.
    const size_t first = n % 3 == 0 ? 3 : n % 3;
    numberBuilder += s.substr(0, first);
    for (size_t i = first; i < n; i += 3) {
        numberBuilder += ',';
        numberBuilder += s.substr(i, 3);
    }
}

void NumberConverter::FormatBigNumberToWord(int32_t _length, std::string_view digits) {
    // 1234567 has length 7, so groups is 2, kept is 7 - 4 = 3 and q is 123, which is written as
    // 1.23 M.
    const int32_t groups = (_length - 1) / 3;
    // Dividing by 10^(3 * groups - 2) and truncating keeps the leading 3 to 5 digits; the value is
    // those digits over 100. Written from the integer rather than through a float: below 1000 a
    // float holds every such value closely enough that rounding it to two decimals gives the same
    // digits, and the integer needs no rounding at all.
    const size_t kept = static_cast<size_t>(_length - (3 * groups - 2));
    uint32_t q = 0;
    for (size_t i = 0; i < kept; ++i) q = q * 10 + static_cast<uint32_t>(digits[i] - '0');
    AppendUnsigned(numberBuilder, q / 100, 0);
    const uint32_t hundredths = q % 100;
    // The tens digit is written even when it is 0, the last digit only when it is not: 5
    // hundredths end in 05, 50 in a single 5.
    if (hundredths != 0) {
        numberBuilder += Culture().NumberDecimalSeparator;
        numberBuilder += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) numberBuilder += static_cast<char>('0' + hundredths % 10);
    }
    numberBuilder += ' ';
    GetUnit(groups);
    numberBuilder += unitBuilder;
}

void NumberConverter::GetUnit(int32_t a) {
    unitBuilder.clear();
    switch (a) {
        case 1: unitBuilder += 'K'; break;
        case 2: unitBuilder += 'M'; break;
        case 3: unitBuilder += 'B'; break;
        case 4: unitBuilder += 'T'; break;
        // Groups count powers of a thousand, so 5 stands for 10^15 and maps to run index 0.
        default: AppendLetterRun(unitBuilder, a - 5); break;
    }
}

std::string NumberConverter::ConvertToString(int32_t _number) {
    unitBuilder.clear();
    AppendLetterRun(unitBuilder, _number);
    return unitBuilder;
}

// The remainder picks the letter and the quotient the run length: k = 27 gives q = 1 and r = 1, so
// B is written three times.
void NumberConverter::AppendLetterRun(std::string& out, int32_t k) {
    if (k < 0) return;
    const int32_t q = k / baseCount;
    const int32_t r = k - baseCount * q;
    out.append(static_cast<size_t>(q) + 2, static_cast<char>(offset + r));
}

}  // namespace Kestrel::Core::Runtime::Utils
