/*
 * Checks conversions between UTF-8, CP932 and UTF-16, mostly with one two-character word held in
 * both byte encodings. Narrow text is decoded as UTF-8 when it is strictly valid and as CP932
 * otherwise, so the outcome of decoding rests on the validation cases. Encoding wide text gives
 * UTF-8, while the direct conversion to CP932 returns no value when the text cannot be converted
 * whole.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {
// "日本" in CP932 (Shift_JIS family).
const std::string kNihonCp932 = "\x93\xfa\x96\x7b";
const std::string kNihonUtf8 = "\xe6\x97\xa5\xe6\x9c\xac";
}  // namespace

TEST(CodePage, Utf8IsValidatedStrictly)
{
    struct Case { std::string bytes; bool valid; };
    const Case cases[] = {
        {"", true},
        {"G01 X1.", true},
        {kNihonUtf8, true},
        {"\xf0\x9f\x98\x80", true},       // U+1F600, four bytes
        {"\xc0\xaf", false},              // overlong "/"
        {"\xed\xa0\x80", false},          // a UTF-16 surrogate
        {"\xe6\x97", false},              // truncated at the end
        {"\x80", false},                  // lone continuation byte
        {"\xf4\x90\x80\x80", false},      // above U+10FFFF
        {kNihonCp932, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(CodePage, AnsiToWideDecodesUtf8ElseCp932)
{
    EXPECT_EQ(AnsiToWide(kNihonUtf8), u"日本");
    EXPECT_EQ(AnsiToWide(kNihonCp932), u"日本");
    EXPECT_EQ(AnsiToWide("\xf0\x9f\x98\x80"), u"\U0001F600");
    EXPECT_EQ(AnsiToWide("abc"), u"abc");
}

TEST(CodePage, BytesThatAreNeitherUtf8NorCp932BecomeReplacementCharacters)
{
    // 0x82 followed by 0x20 is not a CP932 pair.
    std::u16string text = AnsiToWide("A\x82 B");
    // Only the ends and the presence of a replacement are checked, which leaves open how many
    // replacements appear and whether the space survives.
    EXPECT_EQ(text.front(), u'A');
    EXPECT_EQ(text.back(), u'B');
    EXPECT_NE(text.find(u'\xFFFD'), std::u16string::npos);
}

TEST(CodePage, WideToAnsiRoundTripsAndReplacesUnpairedSurrogates)
{
    EXPECT_EQ(WideToAnsi(u"日本"), kNihonUtf8);
    EXPECT_EQ(AnsiToWide(WideToAnsi(u"x\U0001F600y")), u"x\U0001F600y");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    // U+FFFD is EF BF BD in UTF-8. The literal is split because "b" is a hex digit and would
    // otherwise be read as part of the last escape.
    EXPECT_EQ(WideToAnsi(lone), "a\xef\xbf\xbd" "b");
}

TEST(CodePage, Cp932ConvertsBothWays)
{
    EXPECT_EQ(Cp932ToUtf8(kNihonCp932), kNihonUtf8);
    EXPECT_EQ(Utf8ToCp932(kNihonUtf8), kNihonCp932);
    EXPECT_EQ(Utf8ToCp932("ABC,1.5"), std::string("ABC,1.5"));
}

TEST(CodePage, Utf8ToCp932RefusesWhatCp932CannotHold)
{
    EXPECT_FALSE(Utf8ToCp932("\xf0\x9f\x98\x80").has_value());  // emoji
    EXPECT_FALSE(Utf8ToCp932(kNihonCp932).has_value());          // not UTF-8 at all
}
