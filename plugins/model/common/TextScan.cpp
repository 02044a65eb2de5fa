#include "TextScan.h"

#include <charconv>
#include <limits>

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void SkipSpace(std::string_view& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    text.remove_prefix(i);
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

// A number in the C format at the start of `text` (white space and a sign
// allowed before it, as strtod takes them); `text` advanced past it.
template <typename Real>
std::optional<Real> ScanReal(std::string_view& text)
{
    std::string_view rest = text;
    SkipSpace(rest);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
        return std::nullopt;  // from_chars would take a second sign
    Real value{};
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

bool IsTokenDelimiter(char c)
{
    return c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t';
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
    SkipSpace(rest);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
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
