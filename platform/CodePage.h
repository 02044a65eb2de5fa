// Text conversions between UTF-16 and the system code page (UTF-8 here),
// and the CP932 code page of files written on Japanese Windows.
#pragma once

#include "VeskPlatform.h"

#include <optional>
#include <string>
#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
VESK_API bool IsValidUtf8(std::string_view bytes);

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
