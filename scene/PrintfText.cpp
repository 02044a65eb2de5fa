/*
 * Formats printf-style text into a QString, first in a 256-byte stack buffer and, when the result
 * does not fit, again in a heap buffer of the exact size.
 */
#include "PrintfText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

QString PrintfText(const char* format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return QString();
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        va_end(again);
        return QString::fromUtf8(small, length);
    }
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    return QString::fromUtf8(large.data(), length);
}
