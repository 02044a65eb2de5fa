// The pick view's buffer parsing and status text, and the util view's ruler
// arithmetic, corner texts and settings, without an OpenGL context.
#include "core/ProductEdition.h"
#include "scene/OpenGLUtilView.h"
#include "scene/SettingsProfile.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Removing a group name drops the keys below it. The QSettings object is local, so its changes are
// written out when the function returns, before a view loads anything.
void ClearSections(std::initializer_list<const char*> sections)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quelm ORSTAVEN"),
                       QString::fromUtf8(ProductTitle()));
    for (const char* section : sections)
        settings.remove(QLatin1String(section));
}

TEST(PickView, ParsesRecordsByTheirOwnNameCounts)
{
    // A record is the name count, the two depths and then the names. This buffer holds records of
    // 5, 15 and 4 words, 24 in all, so a parser that assumed a fixed record length would lose its
    // place.
    std::vector<GLuint> buffer = {2, 0, 0xFFFFFFFFu, 7, 1024, 12, 5, 6};
    for (GLuint name = 0; name < 12; ++name)
        buffer.push_back(100 + name);
    buffer.insert(buffer.end(), {1, 3, 4, 99});
    std::vector<CPickInformation> hits(5);
    COpenGLPickView::ParseSelectBuffer(3, buffer.data(), buffer.size(), hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].nameCount, 2u);
    EXPECT_EQ(hits[0].names[1], 1024u);
    EXPECT_EQ(hits[0].minDepth, 0.0f);
    // Depths are scaled by 2^31, not 2^32, so the largest stored word comes out as about 2 instead
    // of 1.
    EXPECT_NEAR(hits[0].maxDepth, 2.0f, 1e-6);
    EXPECT_EQ(hits[1].nameCount, 10u);  // at most ten names are kept
    EXPECT_EQ(hits[1].names[9], 109u);
    EXPECT_EQ(hits[2].nameCount, 1u);  // still aligned after the long record
    EXPECT_EQ(hits[2].names[0], 99u);

    // With 23 words left, the third record would need 4 words from offset 20 and has only 3. The
    // vector, which held 3 hits from the first call, shrinks to the 2 that are complete.
    COpenGLPickView::ParseSelectBuffer(3, buffer.data(), buffer.size() - 1, hits);
    EXPECT_EQ(hits.size(), 2u);  // a record cut by the buffer's end is not read
}

TEST(PickView, StatusTextListsElevenHitsNearestFirst)
{
    std::vector<CPickInformation> hits(13);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // The second name is set for each hit but counts only where the name count is 2. The other
        // hits must not print it.
        const std::uint32_t names[2] = {static_cast<std::uint32_t>(i), 0x80000000u};
        hits[i].SetHit(i == 0 ? 2 : 1, 0, static_cast<std::uint32_t>(1000 - i), names);
    }
    std::sort(hits.begin(), hits.end(), COpenGLPickView::ComparePickInformationDepth);
    // The first depth is 0 in all hits, so the second one decides the order: hit 12 has the
    // smallest, 1000 - 12 = 988.
    EXPECT_EQ(hits[0].names[0], 12u);
    const QString text = COpenGLPickView::PickHitsText(hits);
    EXPECT_TRUE(text.startsWith(QStringLiteral("ピックヒット要素数 = 13 <0>[12] <1>[11]"))) << text.toStdString();
    // Entry k shows hit 12 - k, so the eleventh is hit 2. Hits 1 and 0 are left out of the list,
    // yet the total in front still says 13.
    EXPECT_TRUE(text.endsWith(QStringLiteral(" <10>[2]"))) << text.toStdString();

    std::vector<CPickInformation> one(1);
    const std::uint32_t names[2] = {7, 0x80000000u};
    one[0].SetHit(2, 0, 0, names);
    // Names are printed as signed 32-bit numbers, which turns 0x80000000 into -2147483648.
    EXPECT_EQ(COpenGLPickView::PickHitsText(one), QStringLiteral("ピックヒット要素数 = 1 <0>[7][-2147483648]"));
    EXPECT_EQ(COpenGLPickView::PickHitsText({}), QStringLiteral("ピックヒット要素数 = 0"));
}

TEST(UtilView, RulerTakesTheLargestWholeNumberOfDecadeUnits)
{
    // The ruler may use length - 200 pixels, and rate is pixels per unit. Length 1000 at rate 10
    // leaves 800 pixels or 80 units: 8 steps of 10 units, 100 pixels each, starting at (1000 -
    // 800) / 2 = 100. Length 235 at rate 100 leaves 0.35 units: 3 steps of 0.1, starting at (235 -
    // 30) / 2 = 102.5. At length 200 nothing is left, so no ruler is shown.
    const struct {
        int length;
        float rate;
        bool visible;
        int count;
        float step, start;
        const char* label;
    } cases[] = {
        {1000, 10.0f, true, 8, 100.0f, 100.0f, "80"},
        {350, 100.0f, true, 10, 10.0f, 125.0f, "1"},        // L = 1.5: one unit in tenths
        {235, 100.0f, true, 3, 10.0f, 102.5f, "0.3"},       // L = 0.35
        {211, 200.0f, true, 5, 2.0f, 100.5f, "0.05"},       // L = 0.055: two decimals
        {199, 10.0f, false, 0, 0.0f, 0.0f, ""},
        {200, 10.0f, false, 0, 0.0f, 0.0f, ""},
    };
    for (const auto& c : cases) {
        const RulerLayout ruler = RulerLayout::Compute(c.length, c.rate);
        EXPECT_EQ(ruler.visible, c.visible) << c.length;
        if (!c.visible)
            continue;
        EXPECT_EQ(ruler.count, c.count) << c.length;
        EXPECT_NEAR(ruler.step, c.step, 1e-3) << c.length;
        EXPECT_NEAR(ruler.start, c.start, 1e-3) << c.length;
        EXPECT_EQ(ruler.label, QLatin1String(c.label)) << c.length;
    }
}

// A corner keeps an automatic and a user text side by side, and a flag selects which one its field
// shows. Setting the text that is not selected stores it without changing the display. The percent
// signs must come through untouched, so the text cannot serve as a format string.
TEST(UtilView, CornerFieldShowsOneTextLiterally)
{
    COpenGLUtilView view;
    const int corner = COGLJTextField::TFP_RIGHTTOP;
    view.SetAutoText(corner, QStringLiteral("auto"));
    EXPECT_EQ(view.GetTextField(corner).GetText(), QStringLiteral("auto"));
    view.SetUserDefinedText(corner, QStringLiteral("50% %s"));
    EXPECT_EQ(view.GetTextField(corner).GetText(), QStringLiteral("auto"));
    view.SetUserDefinedTextField(corner, true);
    EXPECT_EQ(view.GetTextField(corner).GetText(), QStringLiteral("50% %s"));
    view.SetAutoText(corner, QStringLiteral("changed"));
    EXPECT_EQ(view.GetTextField(corner).GetText(), QStringLiteral("50% %s"));
    view.SetUserDefinedTextField(corner, false);
    // The automatic text set while the user text was on display was kept, and shows as soon as the
    // flag is off.
    EXPECT_EQ(view.GetTextField(corner).GetText(), QStringLiteral("changed"));
    EXPECT_EQ(view.GetUserDefinedText(corner), QStringLiteral("50% %s"));
}

TEST(UtilView, FrameReportGivesRateRenderTimeAndSize)
{
    COpenGLUtilView view;
    // A time of 0 ms is reported as 1 ms, hence 1000 fps and 0.0010 spf, which avoids a division
    // by zero.
    EXPECT_EQ(view.FrameReport(0), QStringLiteral("描画倍率：  10.0000[倍]\n描画所要時間： 1000[fps] (    0.0010[spf] )\n"
                                                  "画面サイズ　：    0 x    0 =       0 [dot]\n"));
    // 1000 / 40 ms = 25 frames per second, or 0.04 seconds per frame.
    EXPECT_TRUE(view.FrameReport(40).contains(QStringLiteral("   25[fps] (    0.0400[spf] )")));
}

class UtilViewSettings : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so values stored by an earlier test or run cannot pass
    // for defaults.
    void SetUp() override
    {
        ClearSections({"OpenGLBaseView", "OpenGLTrackView", "OpenGLLightView", "OpenGLPickView", "OpenGLUtilView",
                       "ViewingCondition-00", "ViewingCondition-09"});
    }
    // Write and Read go to the stored text directly, past the view, so a test can check the exact
    // key and format or plant a value the view would not write itself.
    static void Write(const char* section, const char* name, const QString& text)
    {
        CSettingsProfile(QLatin1String(section)).WriteString(QString::fromUtf8(name), text);
    }
    static QString Read(const char* section, const char* name)
    {
        return CSettingsProfile(QLatin1String(section)).GetString(QString::fromUtf8(name));
    }
};

TEST_F(UtilViewSettings, RoundTripWithExactNames)
{
    {
        // The first view lives only in this block. What the second one shows later can therefore
        // come only from the store or from defaults.
        COpenGLUtilView view;
        view.SetAntialias(true);
        view.SetRenderScale(COpenGLUtilView::SP_TOP, true);
        view.SetRenderScale(COpenGLUtilView::SP_RIGHT, false);
        view.SetRenderTextField(COGLJTextField::TFP_RIGHTBOTTOM, false);
        view.SetUserDefinedText(COGLJTextField::TFP_LEFTTOP, QStringLiteral("工具 100%"));
        view.SetUserDefinedTextField(COGLJTextField::TFP_LEFTTOP, true);
        view.GetViewingConditionSlot(9).renderingRate = 3.5f;
        view.SetPickRegionSize(6.0);
        // True saves and false loads.
        view.LoadSaveSettings(true);
    }
    // Keys differ in style, some with the full enumerator in brackets and others with a bare
    // corner name. They must stay as they are, or settings already stored would no longer be
    // found.
    EXPECT_EQ(Read("OpenGLUtilView", "RenderScale[SP_TOP]"), "1");
    EXPECT_EQ(Read("OpenGLUtilView", "RenderTextField[COGLJTextField::TFP_RIGHTBOTTOM]"), "0");
    EXPECT_EQ(Read("OpenGLUtilView", "TextFieldFontSize[COGLJTextField::TFP_LEFTBOTTOM]"), "9.000000");
    // A colour is stored as one number, red + green * 256 + blue * 65536; here 0, 255, 255.
    EXPECT_EQ(Read("OpenGLUtilView", "TextFieldColor[LEFTTOP]"), QString::number(0 + 255 * 256 + 255 * 65536));
    EXPECT_EQ(Read("OpenGLUtilView", "UserDefinedText[LEFTTOP]"), QStringLiteral("工具 100%"));
    EXPECT_EQ(Read("OpenGLUtilView", "UserDefinedText[RIGHTTOP]"), QString());  // empty: not written
    EXPECT_EQ(Read("OpenGLPickView", "PickRegionSize"), "6.000000");
    EXPECT_EQ(Read("ViewingCondition-09", "RENDERINGRATE"), "3.500000");

    COpenGLUtilView view;
    // Set before loading, so the check further down proves that the user text flag was restored
    // too: without it this text would show.
    view.SetAutoText(COGLJTextField::TFP_LEFTTOP, QStringLiteral("auto"));
    view.LoadSaveSettings(false);
    EXPECT_TRUE(view.GetAntialias());
    EXPECT_TRUE(view.GetRenderScale(COpenGLUtilView::SP_TOP));
    // Never set by this test: the scale at the bottom is on by default and stays on through the
    // round trip.
    EXPECT_TRUE(view.GetRenderScale(COpenGLUtilView::SP_BOTTOM));
    EXPECT_FALSE(view.GetRenderScale(COpenGLUtilView::SP_RIGHT));
    EXPECT_FALSE(view.GetRenderTextField(COGLJTextField::TFP_RIGHTBOTTOM));
    EXPECT_EQ(view.GetTextField(COGLJTextField::TFP_LEFTTOP).GetText(), QStringLiteral("工具 100%"));
    EXPECT_EQ(view.GetViewingConditionSlot(9).renderingRate, 3.5f);
    EXPECT_EQ(view.GetPickRegionSize(), 6.0);
    EXPECT_EQ(view.GetTextFieldColor(COGLJTextField::TFP_LEFTBOTTOM)[1], 255);
}

TEST_F(UtilViewSettings, StoredColourAndFaceReachTheFields)
{
    // Three different components, packed as 197121, so that a swap of red and blue would be
    // noticed.
    Write("OpenGLUtilView", "TextFieldColor[RIGHTBOTTOM]", QString::number(1 + 2 * 256 + 3 * 65536));
    Write("OpenGLUtilView", "TextFieldFontName[COGLJTextField::TFP_RIGHTTOP]", QStringLiteral("IPAGothic"));
    Write("OpenGLUtilView", "TextFieldFontSize[COGLJTextField::TFP_RIGHTTOP]", QStringLiteral("12.5"));
    COpenGLUtilView view;
    view.LoadSaveSettings(false);
    const std::uint8_t* color = view.GetTextFieldColor(COGLJTextField::TFP_RIGHTBOTTOM);
    EXPECT_EQ(color[0], 1);
    EXPECT_EQ(color[1], 2);
    EXPECT_EQ(color[2], 3);
    EXPECT_EQ(view.GetTextField(COGLJTextField::TFP_RIGHTTOP).GetFaceName(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(view.GetTextField(COGLJTextField::TFP_RIGHTTOP).GetSize(), 12.5f);
    // Face and size are kept per corner; the one without a stored value keeps the default.
    EXPECT_EQ(view.GetTextField(COGLJTextField::TFP_LEFTTOP).GetFaceName(), COGLJText::DefaultFaceName());
}

TEST_F(UtilViewSettings, SizesTheViewDividesOrAllocatesWithAreChecked)
{
    // The first five are refused for both settings, and the default stays: 9 for the font, 10 for
    // the pick region. 0.5 is too small for a font but a valid pick region. NaN needs care, as it
    // fails every ordered comparison.
    for (const char* stored : {"0", "-4", "nan", "inf", "100000", "0.5"}) {
        Write("OpenGLUtilView", "TextFieldFontSize[COGLJTextField::TFP_LEFTTOP]", QLatin1String(stored));
        Write("OpenGLPickView", "PickRegionSize", QLatin1String(stored));
        // A new view for each value, so a refused one leaves the default and not a size loaded in
        // an earlier round.
        COpenGLUtilView view;
        view.LoadSaveSettings(false);
        EXPECT_EQ(view.GetTextField(COGLJTextField::TFP_LEFTTOP).GetSize(), 9.0f) << stored;
        if (std::string(stored) != "0.5") {
            EXPECT_EQ(view.GetPickRegionSize(), 10.0) << stored;
        }
    }
    Write("OpenGLPickView", "PickRegionSize", QStringLiteral("0.5"));
    COpenGLUtilView view;
    view.LoadSaveSettings(false);
    EXPECT_EQ(view.GetPickRegionSize(), 0.5);
}

}  // namespace
