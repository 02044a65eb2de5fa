/*
 * Converts text through code points: DecodeUtf8 reads one character, AppendUtf8 and AppendUtf16
 * write one, and iconv is used only where CP932 is one of the two sides. DecodeUtf8 leaves its
 * position alone on malformed input, so every loop over it must either stop at the failure value
 * or run on text known to be valid. AnsiToWide therefore validates first and sends other bytes
 * through Cp932ToUtf8, whose output is UTF-8. No state is kept between calls; each Iconv call
 * opens and closes its own converter.
 */
#include "CodePage.h"

#include <cerrno>
#include <iconv.h>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`; 0xFFFFFFFF when it is malformed.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos)
{
    // Lies above U+10FFFF, so no decoded character can equal it.
    constexpr char32_t bad = 0xFFFFFFFF;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra;
    char32_t cp;
    char32_t minimum;
    // The lead byte gives the length and the top bits: E3 80 B1 starts with cp = 3, and the two
    // following bytes make it 0xC0, then 0x3031. A stray continuation byte (80-BF) or F8 and above
    // matches no case.
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; minimum = 0x10000; }
    else return bad;
    // The last byte needed is at pos + extra, so that index itself must be inside the text.
    if (pos + extra >= s.size())
        return bad;
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80)
            return bad;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 would decode to 0, below 0x80. F4 90 80 80 gives
    // 0x110000 and fails the upper bound.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return bad;
    pos += extra + 1;
    return cp;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        // U+1F600 leaves 0xF600 after the subtraction: 0x3D goes into the high unit D83D, 0x200
        // into the low unit DE00.
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Requires valid UTF-8: on a malformed sequence pos would stand still and the loop would never
// end.
std::u16string Utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    // Enough for any input, as one to three bytes give one unit and four bytes give two.
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();)
        AppendUtf16(out, DecodeUtf8(s, pos));
    return out;
}

// Runs iconv over the whole input. With `lenient`, a byte that does not
// convert becomes U+FFFD (output must then be UTF-8) and conversion goes on;
// otherwise the first such byte fails the whole conversion.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in, bool lenient)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Kept before the result is checked, because iconv may have converted a good part of the
        // input before it stopped.
        out.append(buffer, dst);
        if (r != static_cast<std::size_t>(-1))
            continue;
        // Only the buffer was full; src and srcLeft already point at the rest.
        if (errno == E2BIG)
            continue;
        if (!lenient) {
            ok = false;
            break;
        }
        // EILSEQ or EINVAL (a truncated sequence at the end): skip one byte.
        AppendUtf8(out, kReplacement);
        ++src;
        --srcLeft;
        // Puts the converter back in its initial state before it resumes after the skipped byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

bool IsKanjiOrKana(char32_t c)
{
    const bool kanji = (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || c == 0x3005;
    const bool hiragana = (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E;
    const bool katakana = (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FE);
    // Starts after the half-width punctuation U+FF61-FF65, which thus counts against a CP932
    // reading.
    const bool halfWidthKatakana = c >= 0xFF66 && c <= 0xFF9F;
    return kanji || hiragana || katakana || halfWidthKatakana;
}

}  // namespace

bool IsUtf8RatherThanCp932(std::string_view bytes)
{
    // The UTF-8 reading's characters of three or four bytes.
    std::string wide;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        const char32_t c = DecodeUtf8(bytes, pos);
        if (c == 0xFFFFFFFF)
            return false;
        if (c >= 0x800)
            wide.append(bytes.substr(start, pos - start));
    }
    const std::optional<std::string> cp932 = Iconv("UTF-8", "CP932", bytes, false);
    if (!cp932)
        return true;
    // Pure ASCII and empty input end here too.
    if (wide.empty())
        return false;
    for (std::size_t pos = 0; pos < cp932->size();) {
        const char32_t c = DecodeUtf8(*cp932, pos);
        if (c >= 0x80 && !IsKanjiOrKana(c))
            return true;
    }
    // Only the longer characters are tried, so a two-byte character that CP932 lacks has no say
    // here.
    return Utf8ToCp932(wide).has_value();
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();)
        if (DecodeUtf8(bytes, pos) == 0xFFFFFFFF)
            return false;
    return true;
}

std::u16string AnsiToWide(std::string_view bytes)
{
    // Bytes valid in both encodings are read as UTF-8 here, without the weighing done by
    // IsUtf8RatherThanCp932.
    if (IsValidUtf8(bytes))
        return Utf8ToUtf16(bytes);
    return Utf8ToUtf16(Cp932ToUtf8(bytes));
}

std::string WideToAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Replaces this unit alone; the one after it is still read on its own.
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string Cp932ToUtf8(std::string_view bytes)
{
    // A lenient run never fails on its input, so the empty fallback is for a converter that cannot
    // be opened.
    return Iconv("UTF-8", "CP932", bytes, true).value_or(std::string());
}

std::optional<std::string> Utf8ToCp932(std::string_view text)
{
    if (!IsValidUtf8(text))
        return std::nullopt;
    return Iconv("CP932", "UTF-8", text, false);
}
