// The line reader of every text format: lines as the C runtime's fgets with
// a 256-byte buffer gives them from a text-mode file.
#pragma once

#include "InputFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

class LineReader {
public:
    explicit LineReader(InputFile& file) : file_(file) {}

    // The next line, without its line end; false at the end of the file.
    // CR LF counts as LF and both are accepted. A line longer than 255
    // bytes comes as several lines of at most 255 bytes each (cut before a
    // UTF-8 character that would not fit whole). The view stays valid until
    // the next call.
    bool Next(std::string_view& line)
    {
        std::string_view ahead = file_.Buffered();
        return ahead.size() >= kWindow && TakeShortLine(ahead, line) ? true : NextSlow(line);
    }

    static constexpr std::size_t kMaxLine = 255;

private:
    // 255 characters plus a CR LF pair is the most one line can take.
    static constexpr std::size_t kWindow = kMaxLine + 2;

    // The line at the start of `ahead` when it ends with an LF within the
    // window and fits 255 bytes with it (text mode makes CR LF one
    // character), consumed; false for any other line, nothing consumed.
    bool TakeShortLine(std::string_view ahead, std::string_view& line)
    {
        const char* lf = FindLineFeed(ahead.data(), std::min(ahead.size(), kWindow));
        if (!lf)
            return false;
        std::size_t end = static_cast<std::size_t>(lf - ahead.data());
        std::size_t length = end > 0 && ahead[end - 1] == '\r' ? end - 1 : end;
        if (length + 1 > kMaxLine)
            return false;
        line = ahead.substr(0, length);
        file_.Consume(end + 1);
        return true;
    }

    // The first LF of bytes[0, count), or null; sixteen (SSE2) or eight
    // bytes at a time, as most lines are short enough that a library call
    // would cost more than the search.
    static const char* FindLineFeed(const char* bytes, std::size_t count)
    {
        std::size_t i = 0;
#ifdef __SSE2__
        const __m128i lf = _mm_set1_epi8('\n');
        for (; i + 16 <= count; i += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            auto flags = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
            if (flags)
                return bytes + i + std::countr_zero(flags);
        }
#else
        // A byte equal to LF becomes 0 after the XOR, and only a zero byte
        // (or one above a zero, which the lowest flag precedes) borrows
        // into its top bit.
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        for (; i + 8 <= count; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            word ^= ones * '\n';
            std::uint64_t flags = (word - ones) & ~word & (ones << 7);
            if (flags)
                return bytes + i + (std::countr_zero(flags) >> 3);
        }
#endif
        return static_cast<const char*>(std::memchr(bytes + i, '\n', count - i));
    }

    bool NextSlow(std::string_view& line);

    InputFile& file_;
};
