#include "TextScan.h"

#include <charconv>
#include <limits>
#include <type_traits>

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void SkipSpace(std::string_view& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    text.remove_prefix(i);
}

// Skips white space and one sign; true for a minus.
bool TakeSign(std::string_view& text)
{
    SkipSpace(text);
    if (text.empty() || (text.front() != '+' && text.front() != '-'))
        return false;
    bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// The power of ten of a decimal number's leading digit (1.5 -> 0,
// 0.02 -> -2, 3e7 -> 7), saturated; for a number too large or too small for
// its type, negative means too small.
std::int64_t DecimalOrder(std::string_view number)
{
    std::size_t exponentAt = number.find_first_of("eE");
    std::string_view mantissa = number.substr(0, exponentAt);
    std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos)
        point = mantissa.size();
    std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    std::int64_t order = first < point ? static_cast<std::int64_t>(point - first - 1)
                                       : -static_cast<std::int64_t>(first - point);
    if (exponentAt != std::string_view::npos) {
        std::string_view exponent = number.substr(exponentAt + 1);
        bool negative = !exponent.empty() && exponent.front() == '-';
        if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
            exponent.remove_prefix(1);
        std::int64_t e = 0;
        for (char c : exponent)
            e = e < 1000000 ? e * 10 + (c - '0') : e;
        order += negative ? -e : e;
    }
    return order;
}

// A run of decimal digits read onto a value.
struct DigitRun {
    const char* end;      // the first byte after the run
    std::uint64_t value;  // the value before it, times ten per digit, plus the digit
};

// The digits at `p` (up to `end`) read onto `value`; the caller bounds their
// count before it trusts the value. Inlined, so that the value stays in a
// register; eight bytes at a time where eight remain, which spares the end
// test per digit.
[[gnu::always_inline]] inline DigitRun TakeDigits(const char* p, const char* end, std::uint64_t value)
{
    for (; end - p >= 8; p += 8) {
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            unsigned digit = static_cast<unsigned char>(p[k]) - unsigned{'0'};
            if (digit > 9)
                return {p + k, value};
            value = value * 10 + digit;
        }
    }
    for (; p < end; ++p) {
        unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9)
            break;
        value = value * 10 + digit;
    }
    return {p, value};
}

// Clinger's fast path: a decimal m · 10^e whose m and 10^|e| are exact in
// `Real` is correctly rounded by one multiplication or division, exactly
// as from_chars rounds it. The end of the number read into `value`, or
// null (nothing read) for any other number, which from_chars then reads.
template <typename Real>
[[gnu::always_inline]] inline const char* FastDecimal(const char* begin, const char* end, Real& value)
{
    constexpr int kMaxExactPower = std::is_same_v<Real, float> ? 10 : 22;
    constexpr std::uint64_t kMaxMantissa = std::uint64_t{1} << std::numeric_limits<Real>::digits;
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // At most 19 digits: their value fits 64 bits, and more never passes kMaxMantissa.
    constexpr std::ptrdiff_t kMaxDigits = 19;
    // An exponent of more digits is out of the fast path's range anyway.
    constexpr std::ptrdiff_t kMaxExponentDigits = 4;
    DigitRun mantissa = TakeDigits(begin, end, 0);
    const char* p = mantissa.end;
    std::ptrdiff_t digits = p - begin;
    int scale = 0;
    if (p < end && *p == '.') {
        const char* fraction = p + 1;
        mantissa = TakeDigits(fraction, end, mantissa.value);
        p = mantissa.end;
        scale = -static_cast<int>(p - fraction);
        digits += p - fraction;
    }
    if (digits == 0 || digits > kMaxDigits)
        return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negative = q < end && *q == '-';
        q += q < end && (*q == '-' || *q == '+');
        DigitRun exponent = TakeDigits(q, end, 0);
        if (exponent.end - q > kMaxExponentDigits)
            return nullptr;
        if (exponent.end != q) {
            auto e = static_cast<int>(exponent.value);
            scale += negative ? -e : e;
            p = exponent.end;
        }
    }
    if (mantissa.value > kMaxMantissa || scale < -kMaxExactPower || scale > kMaxExactPower)
        return nullptr;
    auto power = static_cast<Real>(kPowers[scale < 0 ? -scale : scale]);
    auto m = static_cast<Real>(mantissa.value);
    value = scale < 0 ? m / power : m * power;
    return p;
}

// A number in the C format at the start of `text` (white space and a sign
// allowed before it, as strtod takes them); `text` advanced past it.
template <typename Real>
std::optional<Real> ScanReal(std::string_view& text)
{
    std::string_view rest = text;
    bool negative = TakeSign(rest);
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
        return std::nullopt;  // from_chars would take a second sign
    Real value{};
    if (const char* end = FastDecimal(rest.data(), rest.data() + rest.size(), value)) {
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        return negative ? -value : value;
    }
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (end == rest.data())
        return std::nullopt;
    // Out of range: strtod gives infinity or 0 with ERANGE; from_chars
    // leaves the value alone.
    if (error == std::errc::result_out_of_range) {
        std::string_view number(rest.data(), static_cast<std::size_t>(end - rest.data()));
        value = DecimalOrder(number) < 0 ? Real{0} : std::numeric_limits<Real>::infinity();
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return negative ? -value : value;
}

}  // namespace

std::optional<std::string_view> RestOfLine(std::string_view afterToken)
{
    if (afterToken.empty())
        return std::nullopt;
    afterToken.remove_prefix(1);
    std::size_t begin = afterToken.find_first_not_of("\r\n");
    if (begin == std::string_view::npos)
        return std::nullopt;
    afterToken.remove_prefix(begin);
    std::string_view rest = afterToken.substr(0, afterToken.find_first_of("\r\n"));
    if (rest.empty())
        return std::nullopt;
    return rest;
}

double ParseDecimal(std::string_view text)
{
    return ScanReal<double>(text).value_or(0.0);
}

void NextDecimals(std::string_view& text, float* out, std::size_t count)
{
    const char* p = text.data();
    const char* end = p + text.size();
    for (std::size_t i = 0; i < count; ++i) {
        while (p < end && IsTokenDelimiter(*p))
            ++p;
        // Most tokens are one plain decimal: read in place, the token ends
        // where the number does. Any other token is read whole as atof reads it.
        const char* token = p;
        bool negative = p < end && *p == '-';
        p += p < end && (*p == '-' || *p == '+');
        double value;
        const char* stop = FastDecimal(p, end, value);
        if (stop && (stop == end || IsTokenDelimiter(*stop))) {
            p = stop;
            out[i] = static_cast<float>(negative ? -value : value);
            continue;
        }
        std::string_view rest(token, static_cast<std::size_t>(end - token));
        out[i] = static_cast<float>(ParseDecimal(NextToken(rest)));
        p = rest.data();
    }
    text = std::string_view(p, static_cast<std::size_t>(end - p));
}

std::size_t ScanFloats(std::string_view text, float* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<float> value = ScanReal<float>(text);
        if (!value)
            return i;
        out[i] = *value;
    }
    return count;
}

std::optional<std::int64_t> ScanInteger(std::string_view& text)
{
    std::string_view rest = text;
    bool negative = TakeSign(rest);
    std::size_t digits = 0;
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        if (value < limit)  // saturates: any such number is out of every range
            value = value * 10 + (rest[digits] - '0');
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    text = rest.substr(digits);
    return negative ? -value : value;
}

std::int64_t ParseInteger(std::string_view text)
{
    return ScanInteger(text).value_or(0);
}
