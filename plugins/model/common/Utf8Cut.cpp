#include "Utf8Cut.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the sequence a lead byte starts; 0 for a continuation or a
// byte that starts none.
std::size_t SequenceLength(unsigned char c)
{
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 0;
}

}  // namespace

std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // The cut falls inside a character when the last lead byte before it
    // (at most three continuation bytes back) starts a sequence that crosses it.
    std::size_t start = maxBytes;
    for (int back = 0; back < 4 && start > 0; ++back) {
        --start;
        auto c = static_cast<unsigned char>(text[start]);
        if (!IsContinuation(c)) {
            std::size_t length = SequenceLength(c);
            return text.substr(0, length > 1 && start + length > maxBytes ? start : maxBytes);
        }
    }
    return text.substr(0, maxBytes);
}
