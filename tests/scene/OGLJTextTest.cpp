// OpenGL text without a context: line splitting, bitmap packing, stored face
// names, font heights and the corner fields' alignments.
#include "scene/OGLJText.h"
#include "scene/OGLJTextField.h"

#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

TEST(OGLJText, SplitsTextIntoLines)
{
    // A newline ends a line rather than separating two, so a final one adds no extra line, while a
    // text without any newline still gives one line. Just one carriage return before the newline
    // is removed: "a\r\r\nb" keeps the first and yields "a\r".
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COGLJText::SplitTextLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(OGLJText, PacksBitmapRowsBottomUpMostSignificantBitFirst)
{
    // Three pixels are padded to 32 bits, or 4 bytes a row, so two rows take 8 bytes. The top row
    // is stored last and starts at byte 4, where the leftmost pixel is the highest bit, 0x80.
    QImage image(3, 2, QImage::Format_Grayscale8);
    image.fill(0);
    image.setPixel(0, 0, qRgb(255, 255, 255));  // top left
    const TextBitmap bitmap = COGLJText::PackTextBitmap(image);
    EXPECT_EQ(bitmap.width, 32);
    EXPECT_EQ(bitmap.height, 2);
    ASSERT_EQ(bitmap.bits.size(), 8u);
    EXPECT_EQ(bitmap.bits[0], 0);  // bottom row first
    EXPECT_EQ(bitmap.bits[4], 0x80);
}

TEST(OGLJText, PadsWidthToMultipleOf32AndThresholdsAtHalf)
{
    // Pixel 31 is the last bit of byte 3 and pixel 32 the first bit of byte 4, so the two values
    // around the threshold fall into different bytes: 127 stays clear and 128 is set. Width 33
    // pads to 64, which is 8 bytes.
    QImage image(33, 1, QImage::Format_Grayscale8);
    image.fill(0);
    image.setPixel(32, 0, qRgb(128, 128, 128));
    image.setPixel(31, 0, qRgb(127, 127, 127));
    const TextBitmap bitmap = COGLJText::PackTextBitmap(image);
    EXPECT_EQ(bitmap.width, 64);
    ASSERT_EQ(bitmap.bits.size(), 8u);
    EXPECT_EQ(bitmap.bits[3], 0);
    EXPECT_EQ(bitmap.bits[4], 0x80);
}

TEST(OGLJText, KeepsFaceNamesWithinThirtyOneUnits)
{
    const QString forty(40, QLatin1Char('F'));
    COGLJText text(forty, 9.0f, 0);
    EXPECT_EQ(text.GetFaceName(), QString(31, QLatin1Char('F')));
    // A null name selects the default face instead of being stored, as it does in the constructor.
    text.SetFaceName(QString());
    EXPECT_EQ(text.GetFaceName(), COGLJText::DefaultFaceName());
    EXPECT_EQ(COGLJText(QString(), 9.0f, 0).GetFaceName(), QString::fromUtf8("ＭＳ ゴシック"));
}

TEST(OGLJText, StoresTextLiterallyAndCutsIt)
{
    COGLJText text(QString(), 9.0f, 0);
    EXPECT_FALSE(text.GetText().has_value());
    // The percent signs must come back unchanged, which shows that the text is not used as a
    // format string.
    text.SetText(QStringLiteral("%s %d %n"));
    EXPECT_EQ(*text.GetText(), QStringLiteral("%s %d %n"));
    text.SetText(QString(5000, QLatin1Char('x')));
    EXPECT_EQ(text.GetText()->size(), 4095);
}

TEST(OGLJTextField, HangsTopFieldsAndStacksBottomFields)
{
    // Indexed by corner: the top corners 0 and 1 hang their lines downwards, the bottom corners 2
    // and 3 stack them upwards.
    const int alignments[] = {0, 0, 2, 2};
    for (int corner = 0; corner < 4; ++corner) {
        COGLJTextField field(corner);
        EXPECT_EQ(field.GetAlignment(), alignments[corner]) << corner;
        EXPECT_EQ(field.GetSize(), 9.0f);
        EXPECT_EQ(field.GetFaceName(), COGLJText::DefaultFaceName());
    }
}

TEST(OGLJText, FontHeightFollowsMulDivAndLeavesTheIntRangeAsMinusOne)
{
    struct Case {
        float points;
        int dpi;
        int pixels;
    };
    // The points lose their fraction before scaling: 9.7 becomes 9, and 9 * 96 / 72 is 12, where
    // 9.7 would have rounded to 13. The quotient itself is rounded, 13.33 to 13. For 2.0e9 the
    // points fit an int but the result, about 2.67e9, does not, so it gives -1, as do infinity,
    // NaN and a huge negative size.
    const Case cases[] = {
        {9.0f, 96, 12},     {9.7f, 96, 12},        {10.0f, 96, 13},  {-10.0f, 96, -13},
        {0.5f, 96, 0},      {2.0e9f, 96, -1},      {1.0e30f, 96, -1}, {-1.0e30f, 96, -1},
        {INFINITY, 96, -1}, {NAN, 96, -1},         {1.0e9f, 96, 1333333333},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COGLJText::FontPixelHeight(c.points, c.dpi), c.pixels) << c.points;
}
