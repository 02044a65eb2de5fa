// OpenGL text drawn in a real context: display lists made once and dropped
// by the setters, line placement by alignment, Japanese text, corner fields.
#include "GlTestView.h"
#include "scene/OGLJText.h"
#include "scene/OGLJTextField.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The lit rows of `image` (image rows, y down): first and last.
std::pair<int, int> LitRowRange(const QImage& image)
{
    // A blank image returns {-1, -1}, so a caller that only checks an upper bound on `last` must
    // first rule out a negative `first`.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (CountLitPixels(image, 0, y, image.width(), y + 1) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

// Runs of consecutive lit rows: one per line of a text of single letters.
int CountLitBands(const QImage& image)
{
    // A band is counted at its first lit row after a dark one, so at least one dark row has to
    // separate two lines. Capitals such as X have no gap inside them. A letter with a detached dot
    // would count as two bands.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool lit = CountLitPixels(image, 0, y, image.width(), y + 1) > 0;
        if (lit && !inBand)
            ++bands;
        inBand = lit;
    }
    return bands;
}

// Needs a current context, so the tests call it from inside Paint. The colour comes first because
// OpenGL stores the current colour along with the raster position, and a glColor call after
// glRasterPos would not change the bitmap drawn there.
void DrawAt(COGLJText& text, float x, float y)
{
    glColor3ub(255, 255, 255);
    glRasterPos2f(x, y);
    text.Draw();
}

}  // namespace

TEST(OGLJTextGl, DrawsJapaneseTextInItsBox)
{
    CGlTestView view;
    COGLJText text(QString(), 12.0f, 0);
    text.SetText(QString::fromUtf8("工具経路"));
    const QImage image = view.Paint([&] { DrawAt(text, 20, 150); });
    // Alignment 0 hangs the line below the raster position (image row 50).
    EXPECT_GT(CountLitPixels(image, 20, 50, 200, 80), 20);
    // The upper bounds are exclusive, so this covers rows 0 to 48 and the next check covers
    // columns 0 to 18. Each leaves one pixel of slack before the raster position at column 20, row
    // 50.
    EXPECT_EQ(CountLitPixels(image, 0, 0, 200, 49), 0);
    EXPECT_EQ(CountLitPixels(image, 0, 0, 19, 200), 0);

    // Real glyphs, not one missing-glyph box for every character.
    COGLJText other(QString(), 12.0f, 0);
    // The same four characters in another order. If each were drawn as the same box, both images
    // would be equal and the comparison below would fail.
    other.SetText(QString::fromUtf8("経路工具"));
    const QImage swapped = view.Paint([&] { DrawAt(other, 20, 150); });
    EXPECT_NE(image, swapped);
}

TEST(OGLJTextGl, CompilesOnceAndKeepsTheListForAnEqualText)
{
    CGlTestView view;
    COGLJText text(QString(), 10.0f, 0);
    text.SetText(QStringLiteral("ABC"));
    view.Paint([&] { DrawAt(text, 10, 100); });
    // The list is made by drawing, not by SetText, so it can only be read after a paint.
    const GLuint list = text.GetDisplayList();
    ASSERT_NE(list, 0u);
    text.SetText(QStringLiteral("ABC"));
    const QImage again = view.Paint([&] { DrawAt(text, 10, 100); });
    EXPECT_EQ(text.GetDisplayList(), list);
    EXPECT_GT(CountLitPixels(again, 0, 0, 200, 200), 0);

    text.SetText(QStringLiteral("ABD"));
    // A different text drops the list at once but keeps the font, which depends on size and face
    // only. The setter runs outside a paint, so the OpenGL list is merely queued here, and the
    // next paint deletes it.
    EXPECT_EQ(text.GetDisplayList(), 0u);
    EXPECT_TRUE(text.HasFont());
    EXPECT_EQ(CGlDisplayList::DroppedCount(), 1u);
    view.Paint([&] {
        EXPECT_EQ(glIsList(list), GL_FALSE);  // deleted at the start of the paint
        DrawAt(text, 10, 100);
    });
    EXPECT_NE(text.GetDisplayList(), 0u);
}

TEST(OGLJTextGl, SizeAndFaceChangesDropListAndFont)
{
    CGlTestView view;
    COGLJText text(QString(), 10.0f, 0);
    text.SetText(QStringLiteral("A"));
    view.Paint([&] { DrawAt(text, 10, 100); });
    // Setting the size and face already in use must leave both the list and the font in place.
    text.SetSize(10.0f);
    text.SetFaceName(COGLJText::DefaultFaceName());
    EXPECT_NE(text.GetDisplayList(), 0u);
    EXPECT_TRUE(text.HasFont());
    text.SetSize(11.0f);
    EXPECT_EQ(text.GetDisplayList(), 0u);
    EXPECT_FALSE(text.HasFont());
    // Rebuilds the list and the font that SetSize dropped. Without this paint the last two checks
    // would hold even if SetFaceName did nothing.
    view.Paint([&] { DrawAt(text, 10, 100); });
    text.SetFaceName(QStringLiteral("IPAGothic"));
    EXPECT_EQ(text.GetDisplayList(), 0u);
    EXPECT_FALSE(text.HasFont());
}

TEST(OGLJTextGl, EmptyTextMakesAnEmptyListAndNoTextMakesNone)
{
    CGlTestView view;
    // This text never gets a SetText call, so it holds no text at all and Draw compiles nothing.
    // The other one is given an empty text, which counts as set: it gets a list number, though the
    // list lights no pixel.
    COGLJText none(QString(), 10.0f, 0);
    COGLJText empty(QString(), 10.0f, 0);
    empty.SetText(QString());
    const QImage image = view.Paint([&] {
        DrawAt(none, 10, 100);
        DrawAt(empty, 10, 100);
    });
    EXPECT_EQ(none.GetDisplayList(), 0u);
    EXPECT_NE(empty.GetDisplayList(), 0u);
    EXPECT_EQ(CountLitPixels(image, 0, 0, 200, 200), 0);
}

TEST(OGLJTextGl, AlignmentTwoStacksLinesAboveTheRasterPosition)
{
    CGlTestView view;
    COGLJText stacked(QString(), 10.0f, 2);
    stacked.SetText(QStringLiteral("X\nX\nX"));
    const QImage image = view.Paint([&] { DrawAt(stacked, 50, 50); });
    const auto [top, bottom] = LitRowRange(image);
    // Without this check a blank image would pass the next one, since its last row is -1 and
    // therefore below 150.
    ASSERT_GE(top, 0);
    EXPECT_LT(bottom, 150);  // all above the raster position (window y 50)
    EXPECT_EQ(CountLitBands(image), 3);

    COGLJText hanging(QString(), 10.0f, 0);
    hanging.SetText(QStringLiteral("X\nX\nX"));
    const QImage below = view.Paint([&] { DrawAt(hanging, 50, 50); });
    // Raster y 50 in a view 200 rows high is image row 150. A blank image fails here too, as its
    // first row is -1.
    EXPECT_GE(LitRowRange(below).first, 150);
    EXPECT_EQ(CountLitBands(below), 3);
}

TEST(OGLJTextGl, RightAlignmentEndsAtTheRasterPosition)
{
    CGlTestView view;
    COGLJText right(QString(), 10.0f, 1);
    right.SetText(QStringLiteral("WWW"));
    const QImage image = view.Paint([&] { DrawAt(right, 150, 150); });
    EXPECT_GT(CountLitPixels(image, 0, 50, 150, 100), 0);
    EXPECT_EQ(CountLitPixels(image, 150, 0, 200, 200), 0);
}

TEST(OGLJTextGl, FieldsDrawInTheirOwnCorner)
{
    CGlTestView view;
    for (int corner = 0; corner < 4; ++corner) {
        COGLJTextField field(corner);
        field.SetText(QStringLiteral("AB"));
        const QImage image = view.Paint([&] {
            glColor3ub(255, 255, 255);
            field.Draw();
        });
        // Even corners are on the left and corners 0 and 1 at the top, so corner 1 gives left 100
        // and top 0, and corner 2 gives left 0 and top 100.
        const int left = corner % 2 == 0 ? 0 : 100;
        const int top = corner < 2 ? 0 : 100;
        const int inside = CountLitPixels(image, left, top, left + 100, top + 100);
        EXPECT_GT(inside, 0) << corner;
        // The count for the whole image equals the count for the quadrant only if nothing is lit
        // outside it.
        EXPECT_EQ(CountLitPixels(image, 0, 0, 200, 200), inside) << corner;
    }
}

TEST(OGLJTextGl, ForgetsListsAndFontsWithTheContext)
{
    // Declared outside the inner block so that the text outlives the view and its context.
    COGLJText text(QString(), 10.0f, 0);
    text.SetText(QStringLiteral("A"));
    {
        CGlTestView view;
        view.Paint([&] { DrawAt(text, 10, 100); });
        EXPECT_NE(text.GetDisplayList(), 0u);
    }
    EXPECT_EQ(text.GetDisplayList(), 0u);
    EXPECT_FALSE(text.HasFont());
    text.SetText(QStringLiteral("B"));
    // The old list number died with its context, so changing the text must queue nothing. A stale
    // number left in the queue could delete an unrelated list in the next context.
    EXPECT_EQ(CGlDisplayList::DroppedCount(), 0u);
    CGlTestView next;
    const QImage image = next.Paint([&] { DrawAt(text, 10, 100); });
    EXPECT_GT(CountLitPixels(image, 0, 0, 200, 200), 0);
}
