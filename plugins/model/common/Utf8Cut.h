// Cutting 8-bit text to a byte limit without splitting a UTF-8 character.
#pragma once

#include <cstddef>
#include <string_view>

// The longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a UTF-8 multi-byte sequence (text that is not UTF-8 is cut at the
// limit, or a few bytes before it where its bytes look like a lead byte).
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);

// The number of bytes a name keeps wherever it is stored in a 256-byte block.
constexpr std::size_t kNameBytes = 255;
