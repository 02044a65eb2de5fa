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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Clinger's fast path: a decimal m · 10^e whose m and 10^|e| are exact in
// `Real` is correctly rounded by one multiplication or division, exactly
// as from_chars rounds it. False (nothing read) for any other number,
// which from_chars then reads.
template <typename Real>
bool FastDecimal(std::string_view text, Real& value, std::size_t& length)
{
    constexpr int kMaxExactPower = std::is_same_v<Real, float> ? 10 : 22;
    constexpr std::uint64_t kMaxMantissa = std::uint64_t{1} << std::numeric_limits<Real>::digits;
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // At most 19 digits: their value fits 64 bits, and more never passes kMaxMantissa.
    constexpr std::size_t kMaxDigits = 19;
    const char* p = text.data();
    const char* end = p + text.size();
    std::uint64_t mantissa = 0;
    std::size_t digits = 0;
    for (; p < end && IsDigit(*p); ++p, ++digits)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    int scale = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        for (; p < end && IsDigit(*p); ++p, ++digits)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        scale = -static_cast<int>(p - fraction);
    }
    if (digits == 0 || digits > kMaxDigits)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        bool negative = q < end && *q == '-';
        q += q < end && (*q == '-' || *q == '+');
        if (q < end && IsDigit(*q)) {
            int exponent = 0;
            for (; q < end && IsDigit(*q); ++q)
                exponent = exponent < 10000 ? exponent * 10 + (*q - '0') : exponent;
            scale += negative ? -exponent : exponent;
            p = q;
        }
    }
    if (mantissa > kMaxMantissa || scale < -kMaxExactPower || scale > kMaxExactPower)
        return false;
    auto power = static_cast<Real>(kPowers[scale < 0 ? -scale : scale]);
    auto m = static_cast<Real>(mantissa);
    value = scale < 0 ? m / power : m * power;
    length = static_cast<std::size_t>(p - text.data());
    return true;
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
    std::size_t length = 0;
    if (FastDecimal(rest, value, length)) {
        text.remove_prefix(static_cast<std::size_t>(rest.data() + length - text.data()));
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

namespace {

// Delimiter bytes, looked up: tokenising is the readers' inner loop.
struct DelimiterTable {
    bool is[256] = {};
    constexpr DelimiterTable()
    {
        for (unsigned char c : {',', ' ', '\r', '\n', '\t'})
            is[c] = true;
    }
};

constexpr DelimiterTable kDelimiters;

}  // namespace

bool IsTokenDelimiter(char c)
{
    return kDelimiters.is[static_cast<unsigned char>(c)];
}

std::string_view NextToken(std::string_view& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsTokenDelimiter(text[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < text.size() && !IsTokenDelimiter(text[end]))
        ++end;
    std::string_view token = text.substr(begin, end - begin);
    text.remove_prefix(end);
    return token;
}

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

double NextDecimal(std::string_view& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsTokenDelimiter(text[begin]))
        ++begin;
    text.remove_prefix(begin);
    // The number is read in place; its token then ends at the next delimiter.
    double value = ScanReal<double>(text).value_or(0.0);
    std::size_t end = 0;
    while (end < text.size() && !IsTokenDelimiter(text[end]))
        ++end;
    text.remove_prefix(end);
    return value;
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
