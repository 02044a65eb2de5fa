#include "core/NcNumber.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsCSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The decimal's parts as scanned: at most 19 significant digits kept in
// mantissa; `exponent` is the power of ten that scales it.
struct ScannedDecimal {
    const char* end = nullptr;  // one past the last byte of the number; null: no number
    std::uint64_t mantissa = 0;
    int significant = 0;        // significant digits seen (may exceed 19)
    long exponent = 0;
};

const char* ScanDigits(const char* p, const char* end, ScannedDecimal& d, bool fraction, bool& any)
{
    for (; p < end && IsDigit(*p); ++p) {
        any = true;
        if (d.significant == 0 && *p == '0') {
            if (fraction)
                --d.exponent;
            continue;
        }
        if (d.significant < 19) {
            d.mantissa = d.mantissa * 10 + static_cast<unsigned>(*p - '0');
            if (fraction)
                --d.exponent;
        } else if (!fraction) {
            ++d.exponent;
        }
        ++d.significant;
    }
    return p;
}

const char* ScanExponent(const char* p, const char* end, long& exponent)
{
    if (p == end || (*p != 'e' && *p != 'E'))
        return p;
    const char* q = p + 1;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    if (q == end || !IsDigit(*q))
        return p;
    long value = 0;
    for (; q < end && IsDigit(*q); ++q)
        value = value < 100000 ? value * 10 + (*q - '0') : value;
    exponent += negative ? -value : value;
    return q;
}

ScannedDecimal ScanDecimal(const char* p, const char* end)
{
    ScannedDecimal d;
    bool any = false;
    p = ScanDigits(p, end, d, false, any);
    if (p < end && *p == '.')
        p = ScanDigits(p + 1, end, d, true, any);
    if (!any)
        return d;
    p = ScanExponent(p, end, d.exponent);
    d.end = p;
    return d;
}

}  // namespace

double ReadNcNumber(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && IsCSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    const ScannedDecimal d = ScanDecimal(p, end);
    if (!d.end)
        return 0.0;
    double value;
    if (d.mantissa == 0) {
        value = 0.0;
    } else if (d.significant <= 19 && d.mantissa <= (std::uint64_t(1) << 53) && d.exponent >= -22 &&
               d.exponent <= 22) {
        // Both operands exact: one correctly rounded operation.
        const double m = static_cast<double>(d.mantissa);
        value = d.exponent < 0 ? m / kPowersOfTen[-d.exponent] : m * kPowersOfTen[d.exponent];
    } else {
        // Long or extreme decimals: the C library in the "C" locale. The text
        // holds only digits, point and exponent, so it reads the same number.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string text(p, d.end);
        value = strtod_l(text.c_str(), nullptr, cLocale);
    }
    return negative ? -value : value;
}
