// Tokens and numbers of the text formats, read locale-free ("C" format)
// with the leniency of the C runtime's atof, strtol and sscanf.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Delimiter bytes, looked up: tokenising is the readers' inner loop.
struct TokenDelimiterTable {
    bool is[256] = {};
    constexpr TokenDelimiterTable()
    {
        for (unsigned char c : {',', ' ', '\r', '\n', '\t'})
            is[c] = true;
    }
};

inline constexpr TokenDelimiterTable kTokenDelimiters;

// Token delimiters of the model formats: comma, blank, CR, LF and TAB.
inline bool IsTokenDelimiter(char c)
{
    return kTokenDelimiters.is[static_cast<unsigned char>(c)];
}

// The number of delimiters `text` begins with. Blanks (indentation) are
// skipped eight at a time: a loop per byte would mispredict its exit on
// nearly every line.
inline std::size_t DelimiterRun(std::string_view text)
{
    constexpr std::uint64_t blanks = 0x2020202020202020ull;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word != blanks) {
            i += static_cast<std::size_t>(std::countr_zero(word ^ blanks) >> 3);
            break;
        }
    }
    while (i < text.size() && IsTokenDelimiter(text[i]))
        ++i;
    return i;
}

// The next token of `text` (leading delimiters skipped), or empty when none
// is left; `text` then begins at the delimiter after the token.
inline std::string_view NextToken(std::string_view& text)
{
    std::size_t begin = DelimiterRun(text);
    std::size_t end = begin;
    while (end < text.size() && !IsTokenDelimiter(text[end]))
        ++end;
    std::string_view token = text.substr(begin, end - begin);
    text.remove_prefix(end);
    return token;
}

// The text after the delimiter that ends a line's first token, up to the
// next CR or LF (leading CR and LF skipped); nothing when it is empty.
// `afterToken` is what NextToken left of the line.
std::optional<std::string_view> RestOfLine(std::string_view afterToken);

// atof: leading white space, an optional sign, the longest number; 0 for
// text that holds none.
double ParseDecimal(std::string_view text);

// ParseDecimal of each of the next `count` tokens of `text`, rounded to
// float (0 for a token that is not there); `text` then begins after the
// last of them.
void NextDecimals(std::string_view& text, float* out, std::size_t count);

// sscanf with "%f %f ...": up to `count` floats from the start of `text`,
// each after optional white space; the number read (stops at the first
// that is not a number).
std::size_t ScanFloats(std::string_view text, float* out, std::size_t count);

// One "%d" conversion at the start of `text` (after optional white space):
// the value, saturated to the 64-bit range, and `text` advanced past it;
// nothing when no digit follows.
std::optional<std::int64_t> ScanInteger(std::string_view& text);

// atoi-like: the integer at the start of the token, or 0 when none.
std::int64_t ParseInteger(std::string_view text);
