// Text conversions between UTF-16 and the system code page (UTF-8 here),
// and the CP932 code page of files written on Japanese Windows.
#pragma once

#include "VeskPlatform.h"

#include <optional>
#include <string>
#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
VESK_API bool IsValidUtf8(std::string_view bytes);

// Whether text without a byte-order mark is UTF-8 rather than CP932: valid
// UTF-8 that is no valid CP932 ("φ6" is CF 86 36, and 86 36 is no CP932
// pair), or valid UTF-8 holding a character of three or four bytes, unless
// its CP932 reading is kanji and kana only (ASCII aside) while its UTF-8
// reading holds such a character that CP932 lacks (CP932 "縲ｱ" is UTF-8
// "〱"). Kanji: U+4E00-9FFF, U+F900-FAFF and 々; kana: hiragana with ゝゞ,
// katakana with ーヽヾ (not ・), half-width katakana from ｦ to ﾟ. So UTF-8
// text whose characters of three or four bytes are all ones CP932 holds is
// never taken for CP932 (there is at least one), and UTF-8 text whose only
// characters beyond ASCII take two bytes is taken for CP932 only where its
// bytes are CP932 too ("ä" is C3 A4, CP932 "ﾃ､"; so are "°" and "Ø" before
// a letter). CP932 text passes for UTF-8 in 0.86% of the pairs of CP932
// characters, 0.36% of those of kanji and kana (0.04% of their triples), as
// a level-2 kanji (lead byte E0-EA) followed by a half-width kana or by a
// character whose second byte is 40-7E can (CP932 "縲ア" is UTF-8 "〃A").
VESK_API bool IsUtf8RatherThanCp932(std::string_view bytes);

// UTF-16 from system code-page text. Text that is not valid UTF-8 is taken
// as CP932; bytes that are not CP932 either become U+FFFD.
VESK_API std::u16string AnsiToWide(std::string_view bytes);

// System code-page (UTF-8) text from UTF-16; an unpaired surrogate becomes U+FFFD.
VESK_API std::string WideToAnsi(std::u16string_view text);

// CP932 bytes as UTF-8; bytes that are not CP932 become U+FFFD.
VESK_API std::string Cp932ToUtf8(std::string_view bytes);

// UTF-8 text as CP932 bytes; nothing when the text is not valid UTF-8 or
// holds a character CP932 lacks.
VESK_API std::optional<std::string> Utf8ToCp932(std::string_view text);
